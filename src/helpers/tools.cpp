#include "helpers/tools.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

// How far before a cut the characters are looked at: far more than a character made of several
// code points takes, and little enough that a cut of a megabyte text stays as quick as a short one.
constexpr qsizetype lookBehind = 64;

char32_t codePointAt(const QString &text, qsizetype index)
{
    const QChar unit = text.at(index);
    if (unit.isHighSurrogate() && index + 1 < text.size() && text.at(index + 1).isLowSurrogate()) {
        return QChar::surrogateToUcs4(unit, text.at(index + 1));
    }
    return unit.unicode();
}

// Where the code point that ends at `index` starts.
qsizetype previousStart(const QString &text, qsizetype index)
{
    const bool pair = index >= 2 && text.at(index - 1).isLowSurrogate() && text.at(index - 2).isHighSurrogate();
    return pair ? index - 2 : index - 1;
}

bool isRegionalIndicator(char32_t codePoint)
{
    return codePoint >= 0x1F1E6 && codePoint <= 0x1F1FF;
}

bool isInRange(char32_t codePoint, char32_t first, char32_t last)
{
    return codePoint >= first && codePoint <= last;
}

// Whether the code point at `index` may belong to the character of the one before it, so that the
// text read from `index` on could be cut wrongly. Errs on the side of yes: that only makes the look
// reach a little further back.
bool mayJoinPrevious(const QString &text, qsizetype index)
{
    if (text.at(index).isLowSurrogate()) {
        return true;
    }
    const char32_t current = codePointAt(text, index);
    const char32_t previous = codePointAt(text, previousStart(text, index));
    switch (QChar::category(current)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format: // joiners, tags of a flag
        return true;
    default:
        break;
    }
    // A skin tone after its emoji; whatever follows a joiner; a flag's second letter, which only a
    // count of the letters before it can tell from a first one; CR LF.
    if (isInRange(current, 0x1F3FB, 0x1F3FF) || QChar::category(previous) == QChar::Other_Format
        || (isRegionalIndicator(current) && isRegionalIndicator(previous)) || (current == '\n' && previous == '\r')) {
        return true;
    }
    // Hangul syllables written as their letters.
    const auto isLeading = [](char32_t c) { return isInRange(c, 0x1100, 0x115F) || isInRange(c, 0xA960, 0xA97C); };
    const auto isFollowing = [](char32_t c) {
        return isInRange(c, 0x1160, 0x11FF) || isInRange(c, 0xD7B0, 0xD7C6) || isInRange(c, 0xD7CB, 0xD7FB);
    };
    const auto isSyllable = [](char32_t c) { return isInRange(c, 0xAC00, 0xD7A3); };
    return (isLeading(previous) && (isLeading(current) || isFollowing(current) || isSyllable(current)))
        || (isFollowing(current) && (isLeading(previous) || isFollowing(previous) || isSyllable(previous)));
}

} // namespace

QString Tools::removeWhiteSpace(const QString &text)
{
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"),
                                               QRegularExpression::UseUnicodePropertiesOption);
    return QString(text).replace(whiteSpace, QStringLiteral(" ")).trimmed();
}

QString Tools::toUpperInvariant(const QString &text)
{
    // QString's own mapping is Unicode's default one and ignores the locale.
    return text.toUpper();
}

QString Tools::shortened(const QString &text, qsizetype maximum)
{
    if (text.size() <= maximum) {
        return text;
    }
    if (maximum < 1) {
        return {};
    }
    const qsizetype kept = maximum - 1;
    // The cut goes to the last boundary between characters as the reader sees them, at or before
    // `kept`. Only the text near it is looked at, from a place where a character surely begins.
    qsizetype start = std::max<qsizetype>(0, kept - lookBehind);
    while (start > 0 && mayJoinPrevious(text, start)) {
        start = previousStart(text, start);
    }
    // A boundary depends on the code point after it, which may take two units.
    const qsizetype end = std::min(text.size(), kept + 2);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.constData() + start, end - start);
    finder.setPosition(kept - start);
    if (!finder.isAtBoundary()) {
        finder.toPreviousBoundary();
    }
    return text.left(start + std::max<qsizetype>(0, finder.position())) + QChar(0x2026);
}
