// SPDX-License-Identifier: GPL-3.0-or-later
// Every window at the scale the test runs under (QT_SCALE_FACTOR 1 to 2, QT_FONT_DPI 120 and
// 144): the places in device-independent pixels are those of the layout tables, the window's
// picture has the scale's resolution, and no caption is wider than its control. Above 100 %
// the figures and the logo are read from their files with twice the pixels, when there.

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QRadioButton>
#include <QTemporaryDir>

#include <memory>

#include <gtest/gtest.h>

#include "app/main_window.h"
#include "tests/support/gui_helpers.h"
#include "ui/application.h"

using testing_support::expectCaptionsWhole;
using testing_support::find;

namespace {

double expectedScale()
{
    // A font resolution set for the desktop scales like a factor of its own (dpi / 96).
    const QByteArray factor = qgetenv("QT_SCALE_FACTOR");
    const QByteArray dpi = qgetenv("QT_FONT_DPI");
    return (factor.isEmpty() ? 1.0 : factor.toDouble())
           * (dpi.isEmpty() ? 1.0 : dpi.toDouble() / 96);
}

struct Place {
    const char* control;
    QRect rect;  // pixels, twips / 15
};

void expectWindow(QWidget* window, QSize client, std::initializer_list<Place> places)
{
    testing_support::showAndWait(window);
    EXPECT_EQ(window->size(), client);
    EXPECT_DOUBLE_EQ(window->devicePixelRatioF(), expectedScale());
    const QPixmap picture = window->grab();
    EXPECT_EQ(picture.size(), client * expectedScale());
    EXPECT_DOUBLE_EQ(picture.devicePixelRatio(), expectedScale());
    for (const Place& p : places) {
        SCOPED_TRACE(p.control);
        QWidget* w = find<QWidget>(window, QString::fromUtf8(p.control));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->geometry(), p.rect);
    }
}

class HiDpiTest : public ::testing::Test {
protected:
    void SetUp() override { main_.load(); }
    MainWindow main_;
};

TEST_F(HiDpiTest, MainWindowKeepsItsPlaces)
{
    expectWindow(&main_, QSize(343, 600),
                 {
                     {"Text3", QRect(0, 0, 329, 45)},
                     {"Frame2", QRect(0, 40, 329, 41)},
                     {"Frame1", QRect(0, 80, 329, 297)},
                     {"N1", QRect(160, 32, 73, 19)},
                     {"LS", QRect(88, 272, 121, 19)},
                 });
    expectCaptionsWhole(&main_);
}

TEST_F(HiDpiTest, DrumCoreWindowKeepsItsPlaces)
{
    QWidget* form2 = main_.showDrumCoreWindow();
    expectWindow(form2, QSize(338, 608),
                 {
                     {"Frame1", QRect(0, 0, 337, 65)},
                     {"CORETYPE", QRect(16, 24, 113, 21)},
                     {"Text1(17)", QRect(16, 40, 49, 18)},
                     {"Text1(18)", QRect(248, 40, 57, 18)},
                 });
    expectCaptionsWhole(form2);
}

TEST_F(HiDpiTest, ConductorWindowKeepsItsPlaces)
{
    QWidget* form3 = main_.showConductorWindow();
    expectWindow(form3, QSize(376, 463),
                 {
                     {"Frame1", QRect(0, 0, 185, 321)},
                     {"TxtWireD", QRect(88, 24, 81, 18)},
                     {"TxtRac", QRect(96, 264, 73, 18)},
                     {"WebBrowser1", QRect(0, 320, 377, 137)},
                 });
    expectCaptionsWhole(form3);
}

// ---- the pictures' files at the scale --------------------------------------------------------

// Which files a program folder holds for each picture: the plain one always, the one with
// twice the pixels (name@2x.ext) as the case says. Each file is one colour of its own, so a
// look at the control tells which file it shows.
enum class Twice { Present, Missing, Unreadable };

struct PictureCase {
    const char* name;
    Twice twice;
};

const QColor kPlain(220, 40, 40), kTwice(40, 60, 220);

class HiDpiPictureTest : public ::testing::TestWithParam<PictureCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.isValid());
        // Plain files of their places' sizes, the others twice as wide and high.
        write("DRCORE", "JPG", QSize(658, 242));
        write("DR", "JPG", QSize(658, 242));
        write("logo", "jpg", QSize(344, 91));
        ui::setProgramFolder(folder_.path());
        main_ = std::make_unique<MainWindow>();
        main_->load();
    }
    void TearDown() override
    {
        main_.reset();
        ui::setProgramFolder(QString());
    }

    void write(const char* base, const char* suffix, QSize size)
    {
        const QDir dir(folder_.path());
        const QString name = QString::fromLatin1(base);
        const QString ext = QString::fromLatin1(suffix);
        QImage plain(size, QImage::Format_RGB32);
        plain.fill(kPlain);
        ASSERT_TRUE(plain.save(dir.filePath(name + QLatin1Char('.') + ext), "JPG"));
        const QString twice = dir.filePath(name + QStringLiteral("@2x.") + ext);
        switch (GetParam().twice) {
        case Twice::Present: {
            QImage big(size * 2, QImage::Format_RGB32);
            big.fill(kTwice);
            ASSERT_TRUE(big.save(twice, "JPG"));
            break;
        }
        case Twice::Unreadable: {
            QFile file(twice);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray("not a JPEG picture"));
            break;
        }
        case Twice::Missing:
            break;
        }
    }

    // The control shows the file expected at this scale, drawn over its whole place.
    void expectShows(QLabel* place, QSize plainSize)
    {
        const bool twice = expectedScale() > 1 && GetParam().twice == Twice::Present;
        ASSERT_FALSE(place->pixmap().isNull());
        EXPECT_EQ(place->pixmap().size(), twice ? plainSize * 2 : plainSize);
        EXPECT_EQ(place->pixmap().deviceIndependentSize().toSize(), plainSize);
        const QImage drawn = place->grab().toImage();
        EXPECT_EQ(drawn.size(), place->size() * expectedScale());
        const QColor want = twice ? kTwice : kPlain;
        for (QPoint at : {QPoint(drawn.width() / 2, drawn.height() / 2), QPoint(2, 2),
                          QPoint(drawn.width() - 3, drawn.height() - 3)}) {
            const QColor got = drawn.pixelColor(at);
            EXPECT_NEAR(got.red(), want.red(), 24) << "at " << at.x() << "," << at.y();
            EXPECT_NEAR(got.blue(), want.blue(), 24) << "at " << at.x() << "," << at.y();
        }
    }

    QTemporaryDir folder_;
    std::unique_ptr<MainWindow> main_;
};

TEST_P(HiDpiPictureTest, FiguresAndLogoFromTheFilesOfTheScale)
{
    testing_support::showAndWait(main_.get());
    {
        SCOPED_TRACE("the logo");
        expectShows(find<QLabel>(main_.get(), QStringLiteral("Image1")), QSize(344, 91));
    }
    QWidget* form2 = main_->showDrumCoreWindow();
    testing_support::showAndWait(form2);
    auto* fig = find<QLabel>(form2, QStringLiteral("fig"));
    const QRect place = fig->geometry();
    {
        SCOPED_TRACE("the core view at start-up");
        expectShows(fig, QSize(658, 242));
    }
    // The inductance view, chosen with the mouse: its figure is read afresh, at the same place.
    testing_support::click(find<QRadioButton>(form2, QStringLiteral("Option2")));
    {
        SCOPED_TRACE("the inductance view");
        expectShows(fig, QSize(658, 242));
    }
    EXPECT_EQ(fig->geometry(), place);
}

INSTANTIATE_TEST_SUITE_P(Files, HiDpiPictureTest,
                         ::testing::Values(PictureCase{"TwicePresent", Twice::Present},
                                           PictureCase{"TwiceMissing", Twice::Missing},
                                           PictureCase{"TwiceUnreadable", Twice::Unreadable}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
