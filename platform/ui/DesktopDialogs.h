#pragma once

// Inside the layer (and its tests): the real dialogs of the desktop interaction service.

#include "platform/ui/Interaction.h"

#include <QHash>

#include <memory>

class QAbstractButton;
class QFileDialog;
class QMessageBox;

namespace ui {

// The message box the program shows for a request: its icon, text and Arabic buttons, the
// first button the default one, Cancel (or No, or a lone OK) the Esc one. buttons receives
// which push button stands for which Button.
std::unique_ptr<QMessageBox> makeMessageBox(const Request &request,
                                            QHash<QAbstractButton *, Button> *buttons = nullptr);

// The open or save dialog of a file request: Qt's own dialog (Qt's Arabic translations, our
// captions where they have none), the paths and the filter read left to right.
std::unique_ptr<QFileDialog> makeFileDialog(const Request &request);

} // namespace ui
