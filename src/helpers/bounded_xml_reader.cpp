/*
 * Reads an XML document of UTF-8 bytes one element event at a time, checking it as it goes and
 * refusing any document type declaration, so only character references and the five predefined
 * entities can appear. readNext is the only step: it passes over text, comments, processing
 * instructions and CDATA sections and stops at each start tag, end tag or the document's end,
 * after which name(), attribute() and lineNumber() describe the tag just read. The open element
 * names, the current name and the attribute list are views into the document bytes, which must
 * outlive the reader. The first failure is kept with its position, and from then on readNext
 * returns Invalid.
 */
#include "helpers/bounded_xml_reader.h"

#include "helpers/tools.h"
#include "l10n/app_localizations.h"

#include <algorithm>
#include <array>

namespace {

// The most characters of a name quoted in a failure: a name may be megabytes long.
constexpr qsizetype maximumQuotedNameLength = 40;

// A UTF-8 character takes at most four bytes, so 164 bytes always hold the first 40 characters
// plus some more, enough for the shortening to see that the name went on, without converting a
// name of megabytes.
QString quoted(std::string_view name)
{
    // A few bytes past what is shown is enough for the cut to tell that there was more.
    const std::string_view start = name.substr(0, maximumQuotedNameLength * 4 + 4);
    return Tools::shortened(QString::fromUtf8(start.data(), qsizetype(start.size())), maximumQuotedNameLength);
}

// Only these four bytes are white space in XML; other Unicode spaces are ordinary characters.
bool isWhiteSpace(unsigned char byte)
{
    return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r';
}

// Tab, line feed and carriage return are the only control characters allowed; surrogates, U+FFFE
// and U+FFFF are outside every range.
bool isXmlCharacter(char32_t codePoint)
{
    return codePoint == 0x9 || codePoint == 0xA || codePoint == 0xD || (codePoint >= 0x20 && codePoint <= 0xD7FF)
        || (codePoint >= 0xE000 && codePoint <= 0xFFFD) || (codePoint >= 0x10000 && codePoint <= 0x10FFFF);
}

// Digits, '-' and '.' are missing here, so "1a" is no name while "a1" is.
bool isNameStartCharacter(char32_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || (c >= 0xC0 && c <= 0xD6)
        || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D)
        || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F)
        || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF)
        || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

// Used for every character of a name after the first.
bool isNameCharacter(char32_t c)
{
    return isNameStartCharacter(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == 0xB7
        || (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// The length of the UTF-8 sequence at the start of text and its code point; 0 when it is none
// (cut short, overlong, a surrogate or past U+10FFFF).
int decodeUtf8(std::string_view text, char32_t &codePoint)
{
    // Callers pass a view with at least one byte; front() of an empty view would be undefined.
    const auto lead = static_cast<unsigned char>(text.front());
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    int length = 0;
    char32_t smallest = 0;
    // Lead bytes 0xC0 and 0xC1 could only give overlong two-byte forms, and 0xF5 to 0xFF only code
    // points past U+10FFFF, so both fall to the else branch together with stray continuation
    // bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
        smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
        smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
        smallest = 0x10000;
    } else {
        return 0;
    }
    // The sequence is cut short by the end of the document.
    if (text.size() < std::size_t(length)) {
        return 0;
    }
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[std::size_t(i)]);
        // Each following byte must have the form 10xxxxxx; its low six bits are shifted in.
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // E0 80 80 decodes to 0, below 0x800, so it is overlong; F4 90 80 80 decodes to 0x110000; ED
    // A0 80 decodes to the surrogate 0xD800. All three give 0.
    if (codePoint < smallest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return 0;
    }
    return length;
}

// The character a reference names, none when it names none; the reference was checked when it
// was read, without the "&" and the ";".
std::optional<char32_t> referencedCharacter(std::string_view reference)
{
    // Only a lowercase 'x' marks hexadecimal, the same test skipReference applied when the
    // reference was read.
    if (reference.starts_with('#')) {
        const bool hexadecimal = reference.size() > 1 && reference[1] == 'x';
        char32_t value = 0;
        for (const char digit : reference.substr(hexadecimal ? 2 : 1)) {
            // skipReference let through only decimal digits, or hexadecimal digits after 'x', so
            // any byte that is neither a digit nor a-f is A-F.
            const int digitValue = digit >= '0' && digit <= '9' ? digit - '0'
                : digit >= 'a' && digit <= 'f'                  ? digit - 'a' + 10
                                                                : digit - 'A' + 10;
            // The value stops growing at 0x110000, so a long run of digits cannot wrap around into
            // a valid code point: "&#99999999999;" ends at 0x110000, which isXmlCharacter refuses.
            value = std::min<char32_t>(value * (hexadecimal ? 16 : 10) + char32_t(digitValue), 0x110000);
        }
        return value;
    }
    // The only named entities a document without a document type can use.
    static constexpr std::array<std::pair<std::string_view, char32_t>, 5> predefined { {
        { "lt", '<' },
        { "gt", '>' },
        { "amp", '&' },
        { "apos", '\'' },
        { "quot", '"' },
    } };
    for (const auto &[name, character] : predefined) {
        if (reference == name) {
            return character;
        }
    }
    return std::nullopt;
}

// Failure texts used by several checks, each passed to trEn in Turkish and English.
QString notUtf8()
{
    return trEn(QStringLiteral("metin UTF-8 değil"), QStringLiteral("the text is not UTF-8"));
}
QString notAnXmlCharacter()
{
    return trEn(QStringLiteral("XML'in izin vermediği bir karakter var"),
        QStringLiteral("a character that XML does not allow"));
}
QString endsUnexpectedly()
{
    return trEn(QStringLiteral("dosya beklenmedik yerde bitiyor"), QStringLiteral("the file ends unexpectedly"));
}
QString malformedDeclaration()
{
    return trEn(QStringLiteral("XML bildirimi hatalı yazılmış"), QStringLiteral("a malformed XML declaration"));
}
QString malformedTag()
{
    return trEn(QStringLiteral("etiket hatalı yazılmış"), QStringLiteral("a malformed tag"));
}
QString malformedAttribute()
{
    return trEn(QStringLiteral("öznitelik hatalı yazılmış"), QStringLiteral("a malformed attribute"));
}

} // namespace

// The view does not copy the bytes: the reader points into the caller's data.
BoundedXmlReader::BoundedXmlReader(QByteArrayView document)
    : m_document(document.data(), std::size_t(document.size()))
{ }

// No bounds check; every caller has made sure the position is below the size.
unsigned char BoundedXmlReader::byteAt(qsizetype position) const
{
    return static_cast<unsigned char>(m_document[std::size_t(position)]);
}

// A position at the end gives an empty rest, so this is false there rather than out of range.
bool BoundedXmlReader::startsWith(std::string_view text) const
{
    return m_document.substr(std::size_t(m_position)).starts_with(text);
}

// The count lets callers tell whether a separator was present, as attributes and pseudo-attributes
// need one.
qsizetype BoundedXmlReader::skipWhiteSpace()
{
    const qsizetype start = m_position;
    while (m_position < qsizetype(m_document.size()) && isWhiteSpace(byteAt(m_position))) {
        ++m_position;
    }
    return m_position - start;
}

// Steps over one character, failing where the bytes are no UTF-8 or no character XML allows.
bool BoundedXmlReader::stepOverCharacter()
{
    // Printable ASCII needs no decoding; bytes below 0x20 go the long way so that tab, line feed
    // and carriage return pass while the other control bytes fail as no XML character.
    const unsigned char byte = byteAt(m_position);
    if (byte >= 0x20 && byte < 0x80) {
        ++m_position;
        return true;
    }
    char32_t codePoint = 0;
    const int length = decodeUtf8(m_document.substr(std::size_t(m_position)), codePoint);
    if (length == 0) {
        return failed(m_position, notUtf8());
    }
    if (!isXmlCharacter(codePoint)) {
        return failed(m_position, notAnXmlCharacter());
    }
    // The position moves by the whole sequence, never into its middle.
    m_position += length;
    return true;
}

// The name that starts at the position, empty when none does; the position moves past it.
std::string_view BoundedXmlReader::readName()
{
    // It stops without failing at the first byte that cannot continue the name or is no valid
    // UTF-8; the caller decides whether an empty or short name is a fault. On "a1=" it reads "a1".
    const qsizetype start = m_position;
    while (m_position < qsizetype(m_document.size())) {
        char32_t codePoint = 0;
        const int length = decodeUtf8(m_document.substr(std::size_t(m_position)), codePoint);
        if (length == 0 || !(m_position == start ? isNameStartCharacter(codePoint) : isNameCharacter(codePoint))) {
            break;
        }
        m_position += length;
    }
    return m_document.substr(std::size_t(start), std::size_t(m_position - start));
}

// Only the first failure is kept, so the reason and position shown are those of the first fault
// even when callers report again on the way out.
BoundedXmlReader::Token BoundedXmlReader::fail(qsizetype position, const QString &reason)
{
    if (m_error.isEmpty()) {
        m_error = reason;
        m_errorPosition = position;
    }
    return Token::Invalid;
}

// The form of fail for the helpers that answer with a bool.
bool BoundedXmlReader::failed(qsizetype position, const QString &reason)
{
    fail(position, reason);
    return false;
}

// Each call returns one event; it may step over any number of comments, processing instructions
// and CDATA sections first.
BoundedXmlReader::Token BoundedXmlReader::readNext()
{
    // A failure ends the reading for good; no later call moves the position.
    if (!m_error.isEmpty()) {
        return Token::Invalid;
    }
    if (m_ended) {
        return Token::EndDocument;
    }
    // For "<a/>" the first call returns StartElement and this one the matching EndElement without
    // reading a byte; m_name still holds the element's name, so name() answers the same for both.
    if (m_emptyElementEndPending) {
        m_emptyElementEndPending = false;
        m_openElements.pop_back();
        return Token::EndElement;
    }
    // The byte order mark and the XML declaration are looked for once, and only at the very start.
    if (!m_started) {
        m_started = true;
        if (startsWith("\xEF\xBB\xBF")) {
            m_position = 3;
        }
        // "<?xml" counts as the declaration only when white space or "?>" follows, so
        // "<?xml-stylesheet ...?>" is left to be read later as a processing instruction.
        if (startsWith("<?xml")) {
            const std::string_view rest = m_document.substr(std::size_t(m_position) + 5);
            if ((!rest.empty() && isWhiteSpace(static_cast<unsigned char>(rest.front()))) || rest.starts_with("?>")) {
                if (!readXmlDeclaration()) {
                    return Token::Invalid;
                }
            }
        }
    }
    const auto size = qsizetype(m_document.size());
    // Loops only while it steps over markup that gives no event; every other branch returns.
    for (;;) {
        // Outside the root only white space, comments and processing instructions may stand.
        if (m_openElements.empty()) {
            skipWhiteSpace();
            if (m_position == size) {
                // A document that is empty or holds only comments fails here.
                if (!m_rootSeen) {
                    return fail(m_position,
                        trEn(QStringLiteral("belgede öğe yok"), QStringLiteral("the document has no element")));
                }
                m_ended = true;
                return Token::EndDocument;
            }
            // A CDATA section is text, and text outside the root is refused.
            if (byteAt(m_position) != '<' || startsWith("<![CDATA[")) {
                return fail(m_position,
                    trEn(QStringLiteral("kök öğenin dışında metin var"),
                        QStringLiteral("text outside the root element")));
            }
        } else {
            // Inside an element, character data is checked and skipped; running out of bytes with
            // elements still open is a failure naming the innermost one.
            if (!skipText()) {
                return Token::Invalid;
            }
            if (m_position == size) {
                return fail(m_position,
                    trEn(QStringLiteral("%1 öğesi kapatılmamış"), QStringLiteral("the element %1 is not closed"))
                        .arg(quoted(m_openElements.back())));
            }
        }
        // The order matters: "<!--" and "<![CDATA[" are tested before the bare "<!", so only
        // declarations and unknown markup reach refuseDeclaration.
        if (startsWith("<?")) {
            if (!skipProcessingInstruction()) {
                return Token::Invalid;
            }
        } else if (startsWith("<!--")) {
            if (!skipComment()) {
                return Token::Invalid;
            }
        } else if (startsWith("<![CDATA[")) {
            if (!skipCDataSection()) {
                return Token::Invalid;
            }
        } else if (startsWith("<!")) {
            return refuseDeclaration();
        } else if (startsWith("</")) {
            return readEndTag();
        } else {
            return readStartTag();
        }
    }
}

// "<!" that opens no comment or CDATA section: a markup declaration, which belongs to a document
// type, or nothing XML knows. Either way the reading stops before a byte of it is taken in.
BoundedXmlReader::Token BoundedXmlReader::refuseDeclaration()
{
    // The keywords only choose the message; both kinds of markup fail at the same position.
    for (const std::string_view keyword : { "<!DOCTYPE", "<!ENTITY", "<!ELEMENT", "<!ATTLIST", "<!NOTATION" }) {
        if (startsWith(keyword)) {
            return fail(m_position,
                trEn(QStringLiteral("belge türü bildirimi (DTD) kabul edilmez"),
                    QStringLiteral("a document type declaration (DTD) is not accepted")));
        }
    }
    return fail(m_position, trEn(QStringLiteral("tanınmayan bir işaretleme"), QStringLiteral("unrecognised markup")));
}

// The position is at "<?xml" (after a byte order mark, if any). The version is required and must
// be "1." followed by at least one digit: "1.0" and "1.10" pass, "1." and "2.0" fail. Encoding and
// standalone are optional and must come in that order.
bool BoundedXmlReader::readXmlDeclaration()
{
    const qsizetype start = m_position;
    const QString malformed = malformedDeclaration();
    m_position += 5;
    const std::optional<std::string_view> version = readPseudoAttribute("version");
    // readPseudoAttribute returns none both when the name is absent and when it failed, so the
    // error is checked separately.
    if (!m_error.isEmpty()) {
        return false;
    }
    const bool versionOne = version && version->size() > 2 && version->starts_with("1.")
        && std::all_of(version->begin() + 2, version->end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!versionOne) {
        return failed(start, malformed);
    }
    // The document is read as UTF-8 whatever it declares; the name is only checked.
    if (const std::optional<std::string_view> encoding = readPseudoAttribute("encoding")) {
        // An encoding name is a letter followed by letters, digits, '.', '_' or '-': "UTF-8"
        // passes, "8bit" fails.
        const auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
        const bool named = !encoding->empty() && isLetter(encoding->front())
            && std::all_of(encoding->begin(), encoding->end(),
                [&](char c) { return isLetter(c) || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-'; });
        if (!named) {
            return failed(start, malformed);
        }
    }
    // A malformed encoding pseudo-attribute shows up only in the error, not in the returned value.
    if (!m_error.isEmpty()) {
        return false;
    }
    // Only the two values "yes" and "no" are accepted.
    if (const std::optional<std::string_view> standalone = readPseudoAttribute("standalone")) {
        if (*standalone != "yes" && *standalone != "no") {
            return failed(start, malformed);
        }
    }
    if (!m_error.isEmpty()) {
        return false;
    }
    // White space may stand before the closing "?>".
    skipWhiteSpace();
    if (!startsWith("?>")) {
        return failed(start, malformed);
    }
    m_position += 2;
    return true;
}

// One name="value" of the XML declaration, after white space; none when the next name is another.
std::optional<std::string_view> BoundedXmlReader::readPseudoAttribute(std::string_view attributeName)
{
    // Each pseudo-attribute needs white space before it. When there is none, or another name
    // follows, the position is put back so the next one can be tried: in `<?xml version="1.0"?>`
    // the look for encoding finds "?>" and changes nothing.
    const qsizetype start = m_position;
    if (skipWhiteSpace() == 0 || !startsWith(attributeName)) {
        m_position = start;
        return std::nullopt;
    }
    const QString malformed = malformedDeclaration();
    m_position += qsizetype(attributeName.size());
    skipWhiteSpace();
    if (!startsWith("=")) {
        failed(start, malformed);
        return std::nullopt;
    }
    ++m_position;
    skipWhiteSpace();
    if (!startsWith("\"") && !startsWith("'")) {
        failed(start, malformed);
        return std::nullopt;
    }
    // The value runs to the next byte equal to the opening quote; no references are read inside
    // it.
    const char quote = m_document[std::size_t(m_position)];
    const std::size_t valueStart = std::size_t(m_position) + 1;
    const std::size_t valueEnd = m_document.find(quote, valueStart);
    if (valueEnd == std::string_view::npos) {
        failed(start, endsUnexpectedly());
        return std::nullopt;
    }
    m_position = qsizetype(valueEnd) + 1;
    return m_document.substr(valueStart, valueEnd - valueStart);
}

// Character data up to the next markup or the end.
bool BoundedXmlReader::skipText()
{
    // Returns at '<' without consuming it, leaving the markup to readNext.
    const auto size = qsizetype(m_document.size());
    while (m_position < size) {
        const unsigned char byte = byteAt(m_position);
        if (byte == '<') {
            return true;
        }
        if (byte == '&') {
            if (!skipReference()) {
                return false;
            }
        } else if (byte == ']' && startsWith("]]>")) {
            return failed(m_position,
                trEn(QStringLiteral("metinde ']]>' olamaz"), QStringLiteral("']]>' is not allowed in text")));
        } else if (!stepOverCharacter()) {
            return false;
        }
    }
    return true;
}

// A character reference or one of the five predefined entities; any other entity could only
// have been declared in a document type.
bool BoundedXmlReader::skipReference()
{
    // The position is at '&'; on failure the error points back at it.
    const qsizetype start = m_position;
    const auto size = qsizetype(m_document.size());
    ++m_position;
    if (m_position < size && byteAt(m_position) == '#') {
        ++m_position;
        // Only a lowercase 'x' starts a hexadecimal reference, as in referencedCharacter.
        const bool hexadecimal = m_position < size && byteAt(m_position) == 'x';
        if (hexadecimal) {
            ++m_position;
        }
        const qsizetype digitsStart = m_position;
        while (m_position < size
            && ((byteAt(m_position) >= '0' && byteAt(m_position) <= '9')
                || (hexadecimal
                    && ((byteAt(m_position) >= 'a' && byteAt(m_position) <= 'f')
                        || (byteAt(m_position) >= 'A' && byteAt(m_position) <= 'F'))))) {
            ++m_position;
        }
        const QString invalid
            = trEn(QStringLiteral("geçersiz karakter başvurusu"), QStringLiteral("an invalid character reference"));
        // "&#;" has no digits and "&#x41" ends without ';'; both fail.
        if (m_position == digitsStart || m_position == size || byteAt(m_position) != ';') {
            return failed(start, invalid);
        }
        ++m_position;
        // The reference without "&" and ";": "&#x41;" gives "#x41", which names 'A'.
        const std::string_view reference
            = m_document.substr(std::size_t(start) + 1, std::size_t(m_position - start - 2));
        // A numeric reference always yields a value, so the dereference holds; "&#0;" and
        // "&#xD800;" name no XML character and fail.
        if (!isXmlCharacter(*referencedCharacter(reference))) {
            return failed(start, invalid);
        }
        return true;
    }
    // "&nbsp;" is well formed but not predefined, so it fails below as an undefined entity.
    const std::string_view name = readName();
    if (name.empty() || m_position == size || byteAt(m_position) != ';') {
        return failed(start,
            trEn(QStringLiteral("'&' bir başvuru başlatmıyor"), QStringLiteral("'&' does not start a reference")));
    }
    ++m_position;
    if (!referencedCharacter(name)) {
        return failed(start,
            trEn(QStringLiteral("tanımsız varlık &%1;"), QStringLiteral("the entity &%1; is not defined"))
                .arg(quoted(name)));
    }
    return true;
}

// Steps over "<!--"; a "--" may only begin the closing "-->", so "<!-- a -- b -->" and "<!-- a
// --->" fail.
bool BoundedXmlReader::skipComment()
{
    const qsizetype start = m_position;
    const auto size = qsizetype(m_document.size());
    m_position += 4;
    while (m_position < size) {
        if (byteAt(m_position) == '-' && m_position + 1 < size && byteAt(m_position + 1) == '-') {
            if (m_position + 2 < size && byteAt(m_position + 2) == '>') {
                m_position += 3;
                return true;
            }
            return failed(m_position,
                trEn(QStringLiteral("açıklama içinde '--' olamaz"),
                    QStringLiteral("'--' is not allowed inside a comment")));
        }
        if (!stepOverCharacter()) {
            return false;
        }
    }
    // The failure points at the comment's start, not at the end of the document.
    return failed(start, endsUnexpectedly());
}

// A processing instruction needs a target name; "xml" in any letter case is refused because a
// declaration may only open the document.
bool BoundedXmlReader::skipProcessingInstruction()
{
    const qsizetype start = m_position;
    const auto size = qsizetype(m_document.size());
    m_position += 2;
    const std::string_view target = readName();
    const QString malformed
        = trEn(QStringLiteral("işlem yönergesi hatalı yazılmış"), QStringLiteral("a malformed processing instruction"));
    if (target.empty()) {
        return failed(start, malformed);
    }
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (target.size() == 3 && lower(target[0]) == 'x' && lower(target[1]) == 'm' && lower(target[2]) == 'l') {
        return failed(start,
            trEn(QStringLiteral("XML bildirimi yalnızca belgenin başında olabilir"),
                QStringLiteral("an XML declaration may only stand at the start of the document")));
    }
    if (startsWith("?>")) {
        m_position += 2;
        return true;
    }
    // After the target comes "?>" or white space: "<?a!b?>" fails at '!'.
    if (m_position < size && !isWhiteSpace(byteAt(m_position))) {
        return failed(start, malformed);
    }
    return skipCharactersThrough("?>", start);
}

// Nine bytes for "<![CDATA["; the content is only checked to be XML characters.
bool BoundedXmlReader::skipCDataSection()
{
    const qsizetype start = m_position;
    m_position += 9;
    return skipCharactersThrough("]]>", start);
}

// Steps over characters up to and past the end mark of what started at start.
bool BoundedXmlReader::skipCharactersThrough(std::string_view endMark, qsizetype start)
{
    while (m_position < qsizetype(m_document.size())) {
        if (startsWith(endMark)) {
            m_position += qsizetype(endMark.size());
            return true;
        }
        if (!stepOverCharacter()) {
            return false;
        }
    }
    return failed(start, endsUnexpectedly());
}

// m_tagStart is set first so that lineNumber and failures refer to the start of this tag.
BoundedXmlReader::Token BoundedXmlReader::readStartTag()
{
    m_tagStart = m_position;
    const auto size = qsizetype(m_document.size());
    // Only one root element is allowed; another start tag at top level fails.
    if (m_openElements.empty() && m_rootSeen) {
        return fail(
            m_position, trEn(QStringLiteral("ikinci bir kök öğe var"), QStringLiteral("a second root element")));
    }
    ++m_position;
    const std::string_view name = readName();
    if (name.empty()) {
        return fail(m_tagStart, malformedTag());
    }
    // Checked before the push, so with maximumDepth open elements the next start tag fails.
    if (m_openElements.size() >= std::size_t(maximumDepth)) {
        return fail(m_tagStart,
            trEn(QStringLiteral("öğeler en fazla %1 düzey iç içe olabilir"),
                QStringLiteral("elements may be nested at most %1 levels deep"))
                .arg(maximumDepth));
    }
    // The list is replaced at each start tag; end tags leave it, so attribute() answers for the
    // last start tag read.
    m_attributes.clear();
    bool empty = false;
    for (;;) {
        // An attribute needs white space before it: in `<a b="1"c="2">` the reading fails at c.
        const bool separated = skipWhiteSpace() > 0;
        if (m_position == size) {
            return fail(m_tagStart, endsUnexpectedly());
        }
        if (byteAt(m_position) == '>') {
            ++m_position;
            break;
        }
        if (startsWith("/>")) {
            m_position += 2;
            empty = true;
            break;
        }
        if (!separated) {
            return fail(m_position, malformedTag());
        }
        // Checked before each further attribute is read, so a tag with many attributes fails as
        // soon as one too many starts.
        if (m_attributes.size() >= std::size_t(maximumAttributes)) {
            return fail(m_tagStart,
                trEn(QStringLiteral("bir öğede en fazla %1 öznitelik olabilir"),
                    QStringLiteral("an element may have at most %1 attributes"))
                    .arg(maximumAttributes));
        }
        const std::string_view attributeName = readName();
        if (attributeName.empty()) {
            return fail(m_position, malformedAttribute());
        }
        skipWhiteSpace();
        if (!startsWith("=")) {
            return fail(m_position, malformedAttribute());
        }
        ++m_position;
        skipWhiteSpace();
        if (!startsWith("\"") && !startsWith("'")) {
            return fail(m_position, malformedAttribute());
        }
        // The value ends only at the same quote, so the other quote character may stand inside it.
        const unsigned char quote = byteAt(m_position);
        const qsizetype valueStart = ++m_position;
        for (;;) {
            if (m_position == size) {
                return fail(m_tagStart, endsUnexpectedly());
            }
            const unsigned char byte = byteAt(m_position);
            if (byte == quote) {
                break;
            }
            // References inside the value are checked here, which lets attribute() decode them
            // later without checks.
            if (byte == '<') {
                return fail(m_position,
                    trEn(QStringLiteral("öznitelik değerinde '<' olamaz"),
                        QStringLiteral("'<' is not allowed in an attribute value")));
            }
            if (!(byte == '&' ? skipReference() : stepOverCharacter())) {
                return Token::Invalid;
            }
        }
        // Stored raw, with references and line breaks as written; attribute() decodes them.
        m_attributes.push_back(
            { attributeName, m_document.substr(std::size_t(valueStart), std::size_t(m_position - valueStart)) });
        ++m_position;
    }
    // Sorted, a repeated name stands next to itself: the check stays n log n however many there are.
    m_sortedAttributeNames.clear();
    // The vector is a member and only cleared, so its storage is kept from tag to tag.
    for (const Attribute &attribute : m_attributes) {
        m_sortedAttributeNames.push_back(attribute.name);
    }
    std::sort(m_sortedAttributeNames.begin(), m_sortedAttributeNames.end());
    // The first repeated name in sorted order is the one reported.
    const auto repeated = std::adjacent_find(m_sortedAttributeNames.begin(), m_sortedAttributeNames.end());
    if (repeated != m_sortedAttributeNames.end()) {
        return fail(m_tagStart,
            trEn(QStringLiteral("%1 özniteliği iki kez yazılmış"), QStringLiteral("the attribute %1 is given twice"))
                .arg(quoted(*repeated)));
    }
    // The tag is taken in only after every check, so a failing tag leaves the open elements as
    // they were.
    m_openElements.push_back(name);
    m_rootSeen = true;
    m_name = name;
    m_emptyElementEndPending = empty;
    return Token::StartElement;
}

// An end tag takes no attributes; white space before '>' is allowed, as in "</a >".
BoundedXmlReader::Token BoundedXmlReader::readEndTag()
{
    m_tagStart = m_position;
    m_position += 2;
    const std::string_view name = readName();
    if (name.empty()) {
        return fail(m_tagStart, malformedTag());
    }
    skipWhiteSpace();
    if (m_position == qsizetype(m_document.size())) {
        return fail(m_tagStart, endsUnexpectedly());
    }
    if (byteAt(m_position) != '>') {
        return fail(m_position, malformedTag());
    }
    ++m_position;
    // The tag is read whole before this check so that the message can quote its name.
    if (m_openElements.empty()) {
        return fail(m_tagStart,
            trEn(QStringLiteral("öğesi açılmamış bir bitiş etiketi: </%1>"),
                QStringLiteral("an end tag without its element: </%1>"))
                .arg(quoted(name)));
    }
    // Only the innermost open element may be closed: "<a><b></a>" fails here.
    if (name != m_openElements.back()) {
        return fail(m_tagStart,
            trEn(QStringLiteral("</%1> bekleniyordu, </%2> bulundu"), QStringLiteral("expected </%1> but found </%2>"))
                .arg(quoted(m_openElements.back()), quoted(name)));
    }
    m_openElements.pop_back();
    m_name = name;
    return Token::EndElement;
}

// Returns the part after the first colon: "x:item" gives "item". The prefix is dropped, not
// resolved to a namespace.
QByteArrayView BoundedXmlReader::name() const
{
    const std::size_t colon = m_name.find(':');
    const std::string_view local = colon == std::string_view::npos ? m_name : m_name.substr(colon + 1);
    return QByteArrayView(local.data(), qsizetype(local.size()));
}

// The attribute is looked up by its full name as written, prefix included, unlike name().
std::optional<QString> BoundedXmlReader::attribute(QByteArrayView qualifiedName) const
{
    const std::string_view wanted(qualifiedName.data(), std::size_t(qualifiedName.size()));
    const auto found = std::find_if(
        m_attributes.begin(), m_attributes.end(), [&](const Attribute &attribute) { return attribute.name == wanted; });
    if (found == m_attributes.end()) {
        return std::nullopt;
    }
    const std::string_view raw = found->value;
    QString value;
    value.reserve(qsizetype(raw.size()));
    std::size_t runStart = 0;
    // Appends the bytes since the last reference or line break as one piece of UTF-8.
    const auto endRun
        = [&](std::size_t runEnd) { value += QString::fromUtf8(raw.data() + runStart, qsizetype(runEnd - runStart)); };
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char byte = raw[i];
        // The reference was checked when the tag was read, so ';' is present and the character
        // valid: "a&amp;b" gives "a&b".
        if (byte == '&') {
            endRun(i);
            const std::size_t end = raw.find(';', i);
            value.append(QStringView(QChar::fromUcs4(*referencedCharacter(raw.substr(i + 1, end - i - 1)))));
            i = end;
            runStart = end + 1;
        } else if (byte == '\t' || byte == '\n' || byte == '\r') {
            // A line break written as "\r\n" is one line break, and so one space.
            endRun(i);
            // Each tab, line feed or carriage return becomes one space; runs of them are not
            // joined.
            value += QLatin1Char(' ');
            if (byte == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') {
                ++i;
            }
            runStart = i + 1;
        }
    }
    endRun(raw.size());
    return value;
}

// The count is cached between calls and goes on from where it stopped; a position before the
// cached one starts it again from the beginning.
qint64 BoundedXmlReader::lineNumber() const
{
    const qsizetype position = m_error.isEmpty() ? m_tagStart : m_errorPosition;
    if (position < m_linesCountedTo) {
        m_linesCountedTo = 0;
        m_linesBefore = 0;
    }
    // Line breaks as XML counts them: "\r\n", "\n" and a lone "\r" are one each.
    for (qsizetype i = m_linesCountedTo; i < position; ++i) {
        const char byte = m_document[std::size_t(i)];
        if (byte == '\n'
            || (byte == '\r' && (std::size_t(i) + 1 == m_document.size() || m_document[std::size_t(i) + 1] != '\n'))) {
            ++m_linesBefore;
        }
    }
    m_linesCountedTo = position;
    // Lines are numbered from 1.
    return m_linesBefore + 1;
}

// Empty while the reading has not failed.
QString BoundedXmlReader::errorString() const
{
    return m_error;
}
