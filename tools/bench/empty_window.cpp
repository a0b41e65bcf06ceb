// The reference of the start measure: a Qt Widgets program that shows an empty window, writes
// "shown" on its error output once the window is painted, and ends.
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

class Window : public QWidget
{
protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            QTimer::singleShot(0, this, [] {
                std::fprintf(stderr, "shown\n");
                std::fflush(stderr);
                QApplication::quit();
            });
        }
        return QWidget::event(event);
    }

private:
    bool m_painted = false;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Window window;
    window.setLayoutDirection(Qt::RightToLeft);
    window.resize(460, 400);
    window.show();
    return app.exec();
}
