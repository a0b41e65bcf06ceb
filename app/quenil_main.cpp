#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    QApplication::setApplicationName("QUENIL");

    QMainWindow main;
    main.setWindowTitle(QStringLiteral("QUENIL"));
    main.show();
    return app.exec();
}
