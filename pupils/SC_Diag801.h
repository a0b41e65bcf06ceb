#pragma once

#include "platform/ui/Form.h"

#include <QString>

#include <optional>
#include <utility>

class QLineEdit;
class QPushButton;

// The school year the requested files belong to, asked before the file requests: two years,
// printed as typed.
class TSC_Diag801 : public ui::Form
{
    Q_OBJECT

public:
    explicit TSC_Diag801(QWidget *parent = nullptr);

    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
};

namespace pupils {
// The two years typed (preset to the school year), or none when cancelled.
std::optional<std::pair<QString, QString>> askRequestYears(QWidget *parent);
} // namespace pupils
