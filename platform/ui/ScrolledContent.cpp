#include "platform/ui/ScrolledContent.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace ui {

QWidget *scrolledContent(QWidget *window)
{
    auto *outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *area = new QScrollArea(window);
    area->setObjectName(QStringLiteral("ScrolledContent"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    // The keys go to the controls as before; the area follows the focus by itself.
    area->setFocusPolicy(Qt::NoFocus);
    area->viewport()->setAutoFillBackground(false);
    auto *content = new QWidget(area);
    content->setAutoFillBackground(false);
    area->setWidget(content);
    outer->addWidget(area);
    return content;
}

} // namespace ui
