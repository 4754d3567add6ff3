// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures drawn at build time: each a readable picture of the size its place needs,
// the figures JPEG files, the drawings on a white ground with ink on them.

#include <QImage>
#include <QImageReader>
#include <QList>
#include <QString>

#include <gtest/gtest.h>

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

// Figures at twice the size of fig (329 x 121 pixels), the logo at its place's 344 x 91.
INSTANTIATE_TEST_SUITE_P(Files, PictureTest,
                         ::testing::Values(Picture{"DRCORE.JPG", "jpeg", {658, 242}},
                                           Picture{"RC.JPG", "jpeg", {658, 242}},
                                           Picture{"DR.JPG", "jpeg", {658, 242}},
                                           Picture{"R.JPG", "jpeg", {658, 242}},
                                           Picture{"logo.jpg", "jpeg", {344, 91}},
                                           Picture{"magcalc.png", "png", {256, 256}}),
                         [](const auto& info) {
                             std::string name = info.param.file;
                             for (char& ch : name)
                                 if (ch == '.')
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
        const QImage expected = big.scaled(image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        for (QPoint at : {QPoint(image.width() / 2, image.height() / 2), QPoint(0, 0)}) {
            const QColor got = image.pixelColor(at), want = expected.pixelColor(at);
            EXPECT_NEAR(got.alpha(), want.alpha(), 8) << "size " << wanted[i];
            EXPECT_NEAR(got.red(), want.red(), 8) << "size " << wanted[i];
        }
    }
}

TEST(FigureTest, FiguresAreDrawingsOnWhite)
{
    for (const char* file : {"DRCORE.JPG", "RC.JPG", "DR.JPG", "R.JPG"}) {
        const QImage image(QStringLiteral(MAGCALC_PICTURE_FOLDER "/") + QString::fromLatin1(file));
        ASSERT_FALSE(image.isNull()) << file;
        EXPECT_GT(qGray(image.pixel(2, 2)), 240) << file;
        EXPECT_GT(qGray(image.pixel(image.width() - 3, image.height() - 3)), 240) << file;
    }
}

}  // namespace
