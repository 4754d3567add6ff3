// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/drumcore/drumcore_fixture.h"

#include <QApplication>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTest>

#include <array>
#include <cstdlib>

#include "ui/application.h"

using namespace testing_support;

namespace {

struct Figure {
    const char* name;
    QColor colour;
};

const std::array<Figure, 4> kFigures = {{
    {"DRCORE", QColor(210, 30, 30)},
    {"RC", QColor(30, 170, 30)},
    {"DR", QColor(30, 30, 210)},
    {"R", QColor(210, 200, 30)},
}};

const int kIndices[] = {0, 1, 2, 3, 4, 5, 6, 17, 18, 19, 20, 21, 23, 24};

}  // namespace

FieldTexts defaultTexts()
{
    return {{0, "DR8*10"}, {1, "8"}, {2, "3.5"},  {3, ""},  {4, "10"}, {5, ""},  {6, "6.3"},
            {17, "500"},   {18, ""}, {19, "4.7"}, {20, ""}, {21, ""},  {23, ""}, {24, ""}};
}

FieldTexts with(FieldTexts base, const FieldTexts& changes)
{
    for (const auto& [index, text] : changes)
        base[index] = text;
    return base;
}

void DrumCoreTest::SetUp()
{
    folder_ = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(folder_->isValid());
    for (const Figure& f : kFigures) {
        QImage image(48, 24, QImage::Format_RGB32);
        image.fill(f.colour);
        ASSERT_TRUE(image.save(figurePath(f.name), "JPG"));
    }
    ui::setProgramFolder(folder_->path());
    openWindow();
}

void DrumCoreTest::TearDown()
{
    delete window_.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ui::setProgramFolder(QString());
    folder_.reset();
}

void DrumCoreTest::openWindow()
{
    window_ = new DrumCoreWindow();
    window_->setAttribute(Qt::WA_DeleteOnClose);
    window_->load();
    showAndWait(window_);
    window_->activateWindow();
    QApplication::processEvents();
}

QWidget* DrumCoreTest::widget(const char* name) const
{
    return find<QWidget>(window_, QString::fromUtf8(name));
}

QLineEdit* DrumCoreTest::field(int index) const
{
    return find<QLineEdit>(window_, QStringLiteral("Text1(%1)").arg(index));
}

QComboBox* DrumCoreTest::coreType() const
{
    return find<QComboBox>(window_, QStringLiteral("CORETYPE"));
}

FieldTexts DrumCoreTest::texts() const
{
    FieldTexts all;
    for (int index : kIndices)
        all[index] = text(index);
    return all;
}

void DrumCoreTest::type(int index, const std::string& keys)
{
    retype(field(index), QString::fromStdString(keys));
}

void DrumCoreTest::type(const FieldTexts& entries)
{
    for (const auto& [index, keys] : entries)
        type(index, keys);
}

void DrumCoreTest::chooseCoreType(int index) { chooseComboItem(coreType(), index); }

void DrumCoreTest::typeCoreType(const QString& keys)
{
    QComboBox* combo = coreType();
    focus(combo);
    combo->lineEdit()->selectAll();
    if (keys.isEmpty())
        pressKey(combo->lineEdit(), Qt::Key_Delete);
    else
        typeText(combo->lineEdit(), keys);
}

void DrumCoreTest::clickOn(const char* name) { click(widget(name)); }

void DrumCoreTest::enterIn(int index, Qt::KeyboardModifiers modifiers)
{
    QLineEdit* f = field(index);
    focus(f);
    pressEnter(f, modifiers);
}

int DrumCoreTest::focusedField() const
{
    QWidget* w = QApplication::focusWidget();
    for (int index : kIndices)
        if (w == field(index))
            return index;
    return -1;
}

std::string DrumCoreTest::shownFigure() const
{
    const QPixmap picture = find<QLabel>(window_, QStringLiteral("fig"))->pixmap();
    if (picture.isNull())
        return "";
    const QColor c = picture.toImage().pixelColor(picture.width() / 2, picture.height() / 2);
    const Figure* best = nullptr;
    int bestDistance = 0;
    for (const Figure& f : kFigures) {
        const int d = std::abs(c.red() - f.colour.red()) + std::abs(c.green() - f.colour.green())
                      + std::abs(c.blue() - f.colour.blue());
        if (!best || d < bestDistance) {
            best = &f;
            bestDistance = d;
        }
    }
    EXPECT_LT(bestDistance, 60) << "fig shows a picture of none of the figure colours";
    return best->name;
}

std::string DrumCoreTest::label6() const
{
    return find<QLabel>(window_, QStringLiteral("Label3(6)"))->text().toStdString();
}

QString DrumCoreTest::figurePath(const char* name) const
{
    return folder_->filePath(QString::fromLatin1(name) + QStringLiteral(".JPG"));
}

void DrumCoreTest::removeFigure(const char* name) { ASSERT_TRUE(QFile::remove(figurePath(name))); }

void DrumCoreTest::spoilFigure(const char* name)
{
    QFile file(figurePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("\xFF\xD8\xFF\xE0 this is not a picture at all");
}
