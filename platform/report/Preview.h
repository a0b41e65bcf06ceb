#pragma once

#include "platform/report/Page.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QScrollArea;

namespace report {

class PageView;

// The preview window: page navigation, zoom, print, save as PDF. Shown modally; the code that
// asked for the preview waits until it closes.
class PreviewDialog : public QDialog
{
    Q_OBJECT

public:
    PreviewDialog(const QList<Page> &pages, const QString &title, QWidget *parent = nullptr);

    int currentPage() const;
    void showPage(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyZoom();
    void savePdf();

    const QList<Page> &m_pages;
    QString m_title;
    int m_current = 0;
    PageView *m_view;
    QScrollArea *m_scroll;
    QLabel *m_pageLabel;
    QComboBox *m_zoom;
};

} // namespace report
