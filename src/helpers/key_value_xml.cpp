#include "helpers/key_value_xml.h"

#include "common/regular_file.h"
#include "helpers/tools.h"
#include "l10n/app_localizations.h"

#include <QFile>
#include <QLocale>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <cmath>
#include <optional>
#include <vector>

namespace {

const QLocale &numberLocale()
{
    // Numbers are written with a point whatever the language of the computer that wrote them; a
    // comma is no thousands separator but an error.
    static const QLocale locale = [] {
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::RejectGroupSeparator);
        return c;
    }();
    return locale;
}

QString lineText(qint64 line)
{
    return trEn(QStringLiteral("Satır %1: "), QStringLiteral("Line %1: ")).arg(line);
}

QString lineText(const QXmlStreamReader &reader)
{
    return lineText(reader.lineNumber());
}

// A table has no use for a document type. Its entities could make a few kilobytes expand to
// gigabytes, and an external one would read a file the user never chose.
QString documentTypeRefusal(qint64 line)
{
    return lineText(line)
        + trEn(QStringLiteral("belge türü bildirimi (DTD) kabul edilmez"),
            QStringLiteral("a document type declaration (DTD) is not accepted"));
}

// Line breaks as XML counts them: "\r\n", "\n" and a lone "\r" are one each.
qint64 lineBreaks(QStringView text)
{
    qint64 breaks = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar character = text.at(i);
        if (character == QLatin1Char('\n')
            || (character == QLatin1Char('\r') && (i + 1 == text.size() || text.at(i + 1) != QLatin1Char('\n')))) {
            ++breaks;
        }
    }
    return breaks;
}

// The line of the document type declaration in the prolog, none when there is none. The prolog is
// read by its structure: the XML declaration, processing instructions, comments and white space
// are skipped whole, so markup inside them is not taken for a declaration; the first thing that is
// none of these is either the declaration or left to the XML reader. The reader itself would tell
// of a document type only once it has expanded the parameter entities of its internal subset.
std::optional<qint64> documentTypeLine(QStringView text)
{
    const auto isSpace = [](QChar character) {
        return character == QLatin1Char(' ') || character == QLatin1Char('\t') || character == QLatin1Char('\n')
            || character == QLatin1Char('\r');
    };
    qsizetype position = text.startsWith(QChar(0xFEFF)) ? 1 : 0;
    qint64 line = 1;
    while (position < text.size()) {
        const QStringView rest = text.sliced(position);
        qsizetype length = 0;
        if (isSpace(rest.front())) {
            while (length < rest.size() && isSpace(rest.at(length))) {
                ++length;
            }
        } else if (rest.startsWith(u"<?") || rest.startsWith(u"<!--")) {
            const bool instruction = rest.startsWith(u"<?");
            const QStringView end = instruction ? QStringView(u"?>") : QStringView(u"-->");
            const qsizetype found = rest.indexOf(end, instruction ? 2 : 4);
            if (found < 0) {
                return std::nullopt;
            }
            length = found + end.size();
        } else if (rest.startsWith(u"<!DOCTYPE")) {
            return line;
        } else {
            return std::nullopt;
        }
        line += lineBreaks(rest.first(length));
        position += length;
    }
    return std::nullopt;
}

// The most characters of a value quoted in a failure: enough to recognise it, where a broken file
// may hold a number of megabytes.
constexpr qsizetype maximumQuotedValueLength = 40;

Result<double> number(const QXmlStreamReader &reader, QStringView name, QStringView text)
{
    bool ok = false;
    const double value = numberLocale().toDouble(text, &ok);
    if (!ok || !std::isfinite(value)) {
        return failure(lineText(reader)
            + trEn(QStringLiteral("%1 değeri \"%2\" bir sayı değil"), QStringLiteral("the %1 value \"%2\" is not a number"))
                  .arg(name, Tools::shortened(text.toString(), maximumQuotedValueLength)));
    }
    return value;
}

} // namespace

namespace KeyValueXml {

Result<Reading> readFile(const QString &path)
{
    // A named pipe would keep the reading waiting for good.
    Result<std::unique_ptr<QFile>> opened = openRegularFile(path);
    if (!opened) {
        return failure(opened.error());
    }
    QFile &file = **opened;
    if (file.size() > maximumFileBytes) {
        return failure(trEn(QStringLiteral("Dosya çok büyük (en fazla %1 MB)"),
            QStringLiteral("The file is too large (at most %1 MB)"))
                .arg(maximumFileBytes / (1024 * 1024)));
    }
    // Read with the cap too: the size of a pipe or a growing file is not known beforehand.
    const QByteArray document = file.read(maximumFileBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        return failure(file.errorString());
    }
    if (document.size() > maximumFileBytes) {
        return failure(trEn(QStringLiteral("Dosya çok büyük (en fazla %1 MB)"),
            QStringLiteral("The file is too large (at most %1 MB)"))
                .arg(maximumFileBytes / (1024 * 1024)));
    }
    return read(document);
}

Result<Reading> read(const QByteArray &document)
{
    // The file is UTF-8 whatever its declaration says; anything else is refused, not guessed.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(document);
    if (utf8.hasError()) {
        return failure(trEn(QStringLiteral("Dosya UTF-8 değil"), QStringLiteral("The file is not UTF-8 text")));
    }

    if (const std::optional<qint64> line = documentTypeLine(text)) {
        return failure(documentTypeRefusal(*line));
    }

    const QString wholeTable = QStringLiteral("WholeTable");
    const QString pointName = QStringLiteral("Point");
    const QString level = QStringLiteral("Level");
    const QString discharge = QStringLiteral("Discharge");
    const QString capacity = QStringLiteral("Capacity");

    Reading reading;
    // One entry per open element: whether it is a table, whose direct points are read.
    std::vector<bool> openIsTable;
    QXmlStreamReader reader(text);
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        // Past the prolog a declaration is not well-formed; the reader says so or names it here.
        if (token == QXmlStreamReader::DTD) {
            return failure(documentTypeRefusal(reader.lineNumber()));
        }
        if (token == QXmlStreamReader::EndElement) {
            openIsTable.pop_back();
            continue;
        }
        if (token != QXmlStreamReader::StartElement) {
            continue;
        }
        const QStringView name = reader.name();
        const bool inTable = !openIsTable.empty() && openIsTable.back();
        openIsTable.push_back(name == wholeTable);
        if (!inTable || name != pointName) {
            continue;
        }
        const QXmlStreamAttributes attributes = reader.attributes();
        if (!attributes.hasAttribute(level)) {
            return failure(lineText(reader)
                + trEn(QStringLiteral("bir Point öğesinin Level özniteliği yok"),
                    QStringLiteral("a Point element has no Level attribute")));
        }
        const QString *valueName = attributes.hasAttribute(discharge) ? &discharge
            : attributes.hasAttribute(capacity)                       ? &capacity
                                                                      : nullptr;
        if (!valueName) {
            reading.points.clear();
            reading.complete = false;
            return reading;
        }
        const Result<double> key = number(reader, level, attributes.value(level));
        if (!key) {
            return failure(key.error());
        }
        const Result<double> value = number(reader, *valueName, attributes.value(*valueName));
        if (!value) {
            return failure(value.error());
        }
        reading.points.append({ *key, *value });
    }
    if (reader.hasError()) {
        return failure(lineText(reader) + reader.errorString());
    }
    return reading;
}

} // namespace KeyValueXml
