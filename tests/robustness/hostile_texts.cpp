// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/robustness/hostile_texts.h"

namespace robustness {
namespace {

QString Repeated(const QString& piece, int count)
{
    QString out;
    out.reserve(piece.size() * count);
    for (int i = 0; i < count; ++i)
        out += piece;
    return out;
}

// Keeps the letter n out: the checks after every action look for "inf" and "nan".
QString WithoutN(QString text)
{
    text.replace(QLatin1Char('n'), QLatin1Char('x'));
    text.replace(QLatin1Char('N'), QLatin1Char('X'));
    return text;
}

}  // namespace

const std::vector<QString>& ShortHostileTexts()
{
    static const std::vector<QString> texts = [] {
        const char* utf8[] = {
            "",
            "-",
            ".",
            "+",
            "-.",
            "+.",
            "e",
            "E5",
            ".e1",
            "1e",
            "1e+",
            "1e-",
            "--5",
            "+-5",
            "1e309",
            "-1e309",
            "1e308",
            "-1e308",
            "9e307",
            "1e-400",
            "-1e-400",
            "1.79769313486231E+308",
            "1.79769313486232E+308",
            "1.7976931348623157e308",
            "4.94065645841247E-324",
            "2.2250738585072E-308",
            "&HFFFFFFFFFF",
            "&HFFFFFFFF",
            "&HFFFF",
            "&H8000",
            "&H",
            "&O777",
            "&O",
            "&",
            "&h7fffffff",
            " 1 000",
            "1,5",
            "0,5",
            "0.81mm",
            "20# ",
            "1.2.3",
            "4.",
            "04.50",
            "1E-05",
            "-0",
            "0",
            "00000",
            "0.000",
            ".5",
            "-3",
            "1",
            "2.675",
            "1.005",
            "-2.5",
            "100",
            "1000",
            "0.001",
            "1e15",
            "999999999999999",
            "123456789012345678901234567890",
            "\t",
            " ",
            "1\n2",
            "3\r\n",
            "\r",
            "\n\n",
            "5\t",
            "\x01\x02\x7f",
            "1\x08"
            "2",
            "\x1b",
            "\xef\xbc\x91\xef\xbc\x92\xef\xbc\x93.\xef\xbc\x95",  // full-width 123.5
            "０．５",
            "１Ｅ－０５",
            "－４．３６",
            "＋１ｅ３",
            "１ｅ３０９",
            "４．",
            "０４．５０",
            "１，５",
            "１　０００",
            "\xe9\x93\x9c\xe7\xba\xbf",
            "\xe9\x93\x9d\xe7\xba\xbf",  // two material names
            "\xe9\x93\x9c\xe5\x8c\x85\xe9\x93\x9d\xe7\xba\xbf 10A 10H",
            "R CORE",
            "DR CORE",
            "R COR",
            "r core",
            "DR8*10",
            "abc",
            "\xc2\xbd",
            "\xd9\xa3",
            "\xe2\x80\x8b"
            "5",
            "5\xc2\xa0"
            "000",
            "\xf0\x9f\xa7\xb2",
            "\xe2\x80\xae"
            "12",
            "1.#QO",
            "-1.#IO",
            "1e99999999999999999999",
            "0x10",
            "1_000",
            "1'000",
            "\xe2\x88\x9e",
        };
        std::vector<QString> out;
        for (const char* t : utf8)
            out.push_back(WithoutN(QString::fromUtf8(t)));
        return out;
    }();
    return texts;
}

QString RandomShortText(std::mt19937_64& rng, int maxLength)
{
    static const QString alphabet = QString::fromUtf8(
        "0123456789012345678901234567890123456789....----++eeEE&&HhOo  ,,##\t\r\nmmAFfx*%/"
        "\xef\xbc\x90\xef\xbc\x91\xe9\x93\x9c\xe7\xba\xbf\xc2\xb5\xce\xa9"
        "２５９．．－＋Ｅｅ");
    std::uniform_int_distribution<int> length(1, maxLength);
    std::uniform_int_distribution<int> pick(0, static_cast<int>(alphabet.size()) - 1);
    QString out;
    for (int i = length(rng); i > 0; --i)
        out += alphabet[pick(rng)];
    return out;
}

QString LongText(int kind)
{
    switch (kind % LongTextKinds) {
    case 0:
        return QStringLiteral("1") + QString(100000, QLatin1Char('0'));
    case 1:
        return Repeated(QStringLiteral("9876543210"), 10000);
    case 2:
        return QStringLiteral("0.") + QString(100000, QLatin1Char('0')) + QStringLiteral("1");
    case 3:
        return QStringLiteral("-") + Repeated(QStringLiteral("3"), 100000)
               + QStringLiteral("E-99990");
    case 4:
        return Repeated(QStringLiteral("1 000\n"), 20000);
    default:
        return QString(100000, QLatin1Char(' ')) + QStringLiteral("5");
    }
}

QString MegabyteText()
{
    return WithoutN(
        Repeated(QString::fromUtf8("12.5mm, 0.81 \xe9\x93\x9c\t&H7F\r\n").left(16), 1 << 16));
}

bool MentionsInfinityOrNan(const QString& text)
{
    return text.contains(QLatin1String("inf"), Qt::CaseInsensitive)
           || text.contains(QLatin1String("nan"), Qt::CaseInsensitive);
}

}  // namespace robustness
