#include "gui/Bildformate.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QThreadPool>

#include <cstdlib>

using namespace plattform;

namespace {

// A PNG of 2 x 2 pixels, written as bytes: writing it with Qt would load the plug-ins first.
const unsigned char klein[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02, 0x00, 0x00, 0x00, 0xfd,
    0xd4, 0x9a, 0x73, 0x00, 0x00, 0x00, 0x11, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8,
    0xcf, 0xc0, 0x00, 0x44, 0x0c, 0x60, 0xf2, 0x3f, 0x00, 0x1b, 0xf2, 0x03, 0xfd, 0xf3, 0xe7,
    0x4b, 0xb1, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

QString KleinesBild(const QTemporaryDir& ordner) {
    const QString pfad = ordner.filePath(QStringLiteral("klein.png"));
    QFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly) ||
        datei.write(reinterpret_cast<const char*>(klein), sizeof klein) != sizeof klein) {
        return {};
    }
    return pfad;
}

// Whether an image plug-in of Qt is mapped into this process.
bool ErweiterungenGeladen() {
    QFile karte(QStringLiteral("/proc/self/maps"));
    return karte.open(QIODevice::ReadOnly) && karte.readAll().contains("/imageformats/");
}

} // namespace

// In a process of its own, where no image has been read yet: the plug-ins are loaded by the
// worker, and the image reads as before.
TEST(Bildformate, DieErweiterungenLaedtEinArbeiter) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const QTemporaryDir ordner;
            const QString bild = KleinesBild(ordner);
            if (bild.isEmpty() || ErweiterungenGeladen()) {
                std::_Exit(2);
            }
            BildformateVorladen(bild);
            QThreadPool::globalInstance()->waitForDone();
            if (!ErweiterungenGeladen()) {
                std::_Exit(3);
            }
            const QImage gelesen(bild);
            std::_Exit(gelesen.size() == QSize(2, 2) && gelesen.pixel(0, 0) == qRgb(255, 0, 0) ? 0
                                                                                               : 4);
        },
        ::testing::ExitedWithCode(0), "");
}

// The main thread reading images while the worker chooses its reader, and a file that is not
// there: neither waits for the other nor fails.
TEST(Bildformate, NebenDemArbeiterLiestDasHauptprogrammWeiter) {
    const QTemporaryDir ordner;
    const QString bild = KleinesBild(ordner);
    ASSERT_FALSE(bild.isEmpty());
    BildformateVorladen(bild);
    BildformateVorladen(QDir(ordner.path()).filePath(QStringLiteral("fehlt.png")));
    for (int i = 0; i < 20; ++i) {
        QImageReader leser(bild);
        EXPECT_EQ(leser.read().size(), QSize(2, 2));
    }
    QThreadPool::globalInstance()->waitForDone();
}
