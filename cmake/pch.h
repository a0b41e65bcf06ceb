// Precompiled once per build and reused by every target (cmake/Veskan.cmake): the Qt and
// standard headers most sources include, so that each source does not parse them again.
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#if __has_include(<QString>)
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#endif

#if __has_include(<QWidget>)
#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#endif
