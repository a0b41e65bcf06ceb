#include <QApplication>
#include <QDir>
#include <QSaveFile>
#include <gtest/gtest.h>

#include "tests/support/NoSync.h"

#include <cstdlib>

namespace {

// VK_TEST_SCREEN=<width>x<height> gives the offscreen platform one screen of that size (its
// default is 800 x 600), so that a test sees the room a window has on an office screen.
void setTestScreen(const QString &runtime)
{
    const QByteArray size = qgetenv("VK_TEST_SCREEN");
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const QList<QByteArray> sides = size.split('x');
    if (platform != "offscreen" || sides.size() != 2)
        return;
    const QString config = runtime + "/offscreen-screen-" + QString::fromLatin1(size) + ".json";
    // Whole or not at all: test executables run side by side.
    QSaveFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write("{\"screens\": [{\"name\": \"office\", \"x\": 0, \"y\": 0, \"width\": "
               + sides[0] + ", \"height\": " + sides[1]
               + ", \"logicalDpi\": 96, \"logicalBpi\": 96, \"dpr\": 1}]}");
    if (!file.commit())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
        const QString runtime = QDir::tempPath() + "/vk-runtime-" + QString::number(getuid());
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                           | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    }
    setTestScreen(qEnvironmentVariable("XDG_RUNTIME_DIR"));
    testsupport::skipDiskSyncs();
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
