#pragma once

#include <QObject>

namespace ui {

// A key that a window's button, menu or key list shows belongs to that window while it is in
// front: two shortcuts on one key (the main window's and a frame's, or two frames') would
// answer neither, and a frame behind must not act on the key of the one in front. Installed on
// the application once by setUpApplication().
class WindowKeys : public QObject
{
    Q_OBJECT

public:
    explicit WindowKeys(QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace ui
