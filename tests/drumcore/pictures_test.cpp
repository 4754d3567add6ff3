// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures drawn at build time: each a readable picture of the size its place needs,
// the figures JPEG files, the drawings on a white ground with ink on them.

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QList>
#include <QString>

#include <cstdlib>
#include <utility>

#include <gtest/gtest.h>

#include "ui/application.h"

namespace {

struct Picture {
    const char* file;
    const char* format;
    QSize size;
};

class PictureTest : public ::testing::TestWithParam<Picture> {};

TEST_P(PictureTest, IsReadableWithItsSize)
{
    const Picture& p = GetParam();
    QImageReader reader(QStringLiteral(MAGCALC_PICTURE_FOLDER "/") + QString::fromLatin1(p.file));
    EXPECT_EQ(reader.format(), QByteArray(p.format));
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull()) << p.file << ": " << reader.errorString().toStdString();
    EXPECT_EQ(image.size(), p.size);
    // Not a blank: more than one colour, and the figures' ground white.
    int dark = 0;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            if (qGray(image.pixel(x, y)) < 100)
                ++dark;
    EXPECT_GT(dark, 50) << p.file;
}

// Figures at twice the size of fig (329 x 121 pixels), the logo at its place's 344 x 91;
// for scaled screens each again with twice the pixels.
INSTANTIATE_TEST_SUITE_P(Files, PictureTest,
                         ::testing::Values(Picture{"DRCORE.JPG", "jpeg", {658, 242}},
                                           Picture{"RC.JPG", "jpeg", {658, 242}},
                                           Picture{"DR.JPG", "jpeg", {658, 242}},
                                           Picture{"R.JPG", "jpeg", {658, 242}},
                                           Picture{"logo.jpg", "jpeg", {344, 91}},
                                           Picture{"DRCORE@2x.JPG", "jpeg", {1316, 484}},
                                           Picture{"RC@2x.JPG", "jpeg", {1316, 484}},
                                           Picture{"DR@2x.JPG", "jpeg", {1316, 484}},
                                           Picture{"R@2x.JPG", "jpeg", {1316, 484}},
                                           Picture{"logo@2x.jpg", "jpeg", {688, 182}},
                                           Picture{"magcalc.png", "png", {256, 256}}),
                         [](const auto& info) {
                             std::string name = info.param.file;
                             for (char& ch : name)
                                 if (ch == '.' || ch == '@')
                                     ch = '_';
                             return name;
                         });

// The icon file the Windows executable carries: every size a desktop asks for, each the
// picture of magcalc.png (not a blank) at that size.
TEST(IconFileTest, HoldsEverySizeOfTheIcon)
{
    QImageReader reader(QStringLiteral(MAGCALC_PICTURE_FOLDER "/magcalc.ico"), "ico");
    ASSERT_TRUE(reader.canRead()) << reader.errorString().toStdString();
    const QList<int> wanted{16, 24, 32, 48, 64, 256};
    ASSERT_EQ(reader.imageCount(), int(wanted.size()));
    const QImage big(QStringLiteral(MAGCALC_PICTURE_FOLDER "/magcalc.png"));
    ASSERT_FALSE(big.isNull());
    for (int i = 0; i < wanted.size(); ++i) {
        ASSERT_TRUE(reader.jumpToImage(i));
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << "entry " << i;
        EXPECT_EQ(image.size(), QSize(wanted[i], wanted[i]));
        // The middle and a corner match the big picture there: the emblem and the
        // transparent surround, not an empty square.
        const QImage expected =
            big.scaled(image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        for (QPoint at : {QPoint(image.width() / 2, image.height() / 2), QPoint(0, 0)}) {
            const QColor got = image.pixelColor(at), want = expected.pixelColor(at);
            EXPECT_NEAR(got.alpha(), want.alpha(), 8) << "size " << wanted[i];
            EXPECT_NEAR(got.red(), want.red(), 8) << "size " << wanted[i];
        }
    }
}

// The windows' icon the program sets is the picture of magcalc.png beside it, in its one size,
// whenever a window asks for it; with no file beside the program the icon has no picture (the
// desktop's own shows then), not a blank square.
TEST(WindowIconTest, IsThePictureBesideTheProgram)
{
    const QImage file(QStringLiteral(MAGCALC_PICTURE_FOLDER "/magcalc.png"));
    ASSERT_FALSE(file.isNull());
    const struct {
        QString folder;
        bool found;
    } cases[] = {{QStringLiteral(MAGCALC_PICTURE_FOLDER), true},
                 {QStringLiteral(MAGCALC_PICTURE_FOLDER "/no-such-folder"), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        ui::setProgramFolder(c.folder);
        ui::setupApplication(*qApp);
        const QIcon icon = QApplication::windowIcon();
        if (!c.found) {
            EXPECT_TRUE(icon.availableSizes().isEmpty());
            EXPECT_TRUE(icon.pixmap(QSize(32, 32)).isNull());
            continue;
        }
        EXPECT_FALSE(icon.isNull());
        EXPECT_EQ(icon.availableSizes(), QList<QSize>{file.size()});
        const QImage got =
            icon.pixmap(file.size()).toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(got, file.convertToFormat(QImage::Format_ARGB32));
        // Smaller sizes, as a task bar asks for them, are the same picture scaled down.
        const QImage small = icon.pixmap(QSize(32, 32)).toImage();
        EXPECT_EQ(small.size(), QSize(32, 32));
        const QImage expected =
            file.scaled(small.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QPoint middle(16, 16);
        EXPECT_NEAR(small.pixelColor(middle).red(), expected.pixelColor(middle).red(), 8);
        EXPECT_NEAR(small.pixelColor(0, 0).alpha(), expected.pixelColor(0, 0).alpha(), 8);
    }
    ui::setProgramFolder(QString());
}

QImage picture(const char* file)
{
    return QImage(QStringLiteral(MAGCALC_PICTURE_FOLDER "/") + QString::fromLatin1(file))
        .convertToFormat(QImage::Format_RGB32);
}

// The mean difference of two pictures of one size, per colour channel, as a share of 255.
double meanDifference(const QImage& a, const QImage& b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q))
                   + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * 255 * a.width() * a.height());
}

// Each picture for scaled screens is its plain picture with twice the pixels. Compared at a
// quarter of the plain size, where finer edges, the text's hinting at the other size and the
// JPEG noise no longer count, the two differ by under 1.5 %, while the two views of one core,
// which differ by their winding, differ by more than 3.5 %: the bound of 2.5 % tells the same
// drawing from another.
TEST(FigureTest, TwiceThePixelsOfTheSameDrawing)
{
    constexpr double kSameDrawing = 0.025;
    auto atQuarter = [](const QImage& image, QSize plain) {
        return image.scaled(plain / 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    };
    const std::pair<const char*, const char*> pairs[] = {{"DRCORE.JPG", "DRCORE@2x.JPG"},
                                                         {"RC.JPG", "RC@2x.JPG"},
                                                         {"DR.JPG", "DR@2x.JPG"},
                                                         {"R.JPG", "R@2x.JPG"},
                                                         {"logo.jpg", "logo@2x.jpg"}};
    for (const auto& [plain, twice] : pairs) {
        SCOPED_TRACE(twice);
        const QImage one = picture(plain), two = picture(twice);
        ASSERT_FALSE(one.isNull());
        ASSERT_EQ(two.size(), one.size() * 2);
        EXPECT_LT(meanDifference(atQuarter(two, one.size()), atQuarter(one, one.size())),
                  kSameDrawing);
    }
    for (const auto& [plain, other] :
         {std::pair{"DR.JPG", "DRCORE@2x.JPG"}, std::pair{"R.JPG", "RC@2x.JPG"}}) {
        SCOPED_TRACE(other);
        const QImage one = picture(plain);
        EXPECT_GT(meanDifference(atQuarter(picture(other), one.size()), atQuarter(one, one.size())),
                  kSameDrawing);
    }
}

TEST(FigureTest, FiguresAreDrawingsOnWhite)
{
    for (const char* file : {"DRCORE.JPG", "RC.JPG", "DR.JPG", "R.JPG", "DRCORE@2x.JPG",
                             "RC@2x.JPG", "DR@2x.JPG", "R@2x.JPG"}) {
        const QImage image(QStringLiteral(MAGCALC_PICTURE_FOLDER "/") + QString::fromLatin1(file));
        ASSERT_FALSE(image.isNull()) << file;
        EXPECT_GT(qGray(image.pixel(2, 2)), 240) << file;
        EXPECT_GT(qGray(image.pixel(image.width() - 3, image.height() - 3)), 240) << file;
    }
}

}  // namespace
