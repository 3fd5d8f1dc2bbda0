#include "helpers/key_value_xml.h"

#include "common/regular_file.h"
#include "helpers/bounded_xml_reader.h"
#include "helpers/tools.h"
#include "l10n/app_localizations.h"

#include <QFile>
#include <QLocale>

#include <cmath>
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

// The most characters of a value quoted in a failure: enough to recognise it, where a broken file
// may hold a number of megabytes.
constexpr qsizetype maximumQuotedValueLength = 40;

Result<double> number(const BoundedXmlReader &reader, QStringView name, const QString &text)
{
    bool ok = false;
    const double value = numberLocale().toDouble(text, &ok);
    if (!ok || !std::isfinite(value)) {
        return failure(lineText(reader.lineNumber())
            + trEn(QStringLiteral("%1 değeri \"%2\" bir sayı değil"), QStringLiteral("the %1 value \"%2\" is not a number"))
                  .arg(name, Tools::shortened(text, maximumQuotedValueLength)));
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
    // The reader refuses a document type wherever it stands, before anything of it is expanded,
    // and bounds depth and attributes; the file is UTF-8 whatever its declaration says.
    BoundedXmlReader reader(document);
    Reading reading;
    // One entry per open element: whether it is a table, whose direct points are read.
    std::vector<bool> openIsTable;
    for (;;) {
        switch (reader.readNext()) {
        case BoundedXmlReader::Token::EndDocument:
            return reading;
        case BoundedXmlReader::Token::Invalid:
            return failure(lineText(reader.lineNumber()) + reader.errorString());
        case BoundedXmlReader::Token::EndElement:
            openIsTable.pop_back();
            continue;
        case BoundedXmlReader::Token::StartElement:
            break;
        }
        const QByteArrayView name = reader.name();
        const bool inTable = !openIsTable.empty() && openIsTable.back();
        openIsTable.push_back(name == QByteArrayView("WholeTable"));
        if (!inTable || name != QByteArrayView("Point")) {
            continue;
        }
        const std::optional<QString> level = reader.attribute("Level");
        if (!level) {
            return failure(lineText(reader.lineNumber())
                + trEn(QStringLiteral("bir Point öğesinin Level özniteliği yok"),
                    QStringLiteral("a Point element has no Level attribute")));
        }
        QString valueName = QStringLiteral("Discharge");
        std::optional<QString> valueText = reader.attribute("Discharge");
        if (!valueText) {
            valueName = QStringLiteral("Capacity");
            valueText = reader.attribute("Capacity");
        }
        if (!valueText) {
            reading.points.clear();
            reading.complete = false;
            return reading;
        }
        const Result<double> key = number(reader, QStringLiteral("Level"), *level);
        if (!key) {
            return failure(key.error());
        }
        const Result<double> value = number(reader, valueName, *valueText);
        if (!value) {
            return failure(value.error());
        }
        reading.points.append({ *key, *value });
    }
}

} // namespace KeyValueXml
