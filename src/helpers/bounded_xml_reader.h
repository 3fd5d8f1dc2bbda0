#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>
#include <string_view>
#include <vector>

// Reads an XML document held whole in memory as UTF-8, one tag at a time, and checks as it goes
// that the document is well-formed. It is made for files from anywhere: a document type, any other
// markup declaration, and a reference to an entity other than the five XML predefines are refused
// where they stand, so nothing is ever expanded; elements are nested at most maximumDepth deep and
// carry at most maximumAttributes attributes, both checked before the element is taken in. Time is
// linear in the document's size, and memory beyond the document is bounded by those two limits:
// nothing is kept of an element once it is closed.
// Text, comments, CDATA sections and processing instructions are checked and passed over; only the
// tags are reported.
class BoundedXmlReader
{
public:
    enum class Token { StartElement, EndElement, EndDocument, Invalid };

    // Far above a flat list of records, which is what this reader is for.
    static constexpr int maximumDepth = 256;
    static constexpr int maximumAttributes = 1000;

    // The document must stay alive and unchanged while the reader is used.
    explicit BoundedXmlReader(QByteArrayView document);

    // The next tag; an empty element gives its start and then its end. After EndDocument or
    // Invalid every call gives the same again.
    Token readNext();

    // The current element's name without a namespace prefix.
    QByteArrayView name() const;
    // The value of the current start tag's attribute with this qualified name, references replaced
    // and white space normalised as XML does; none when the tag has no such attribute.
    std::optional<QString> attribute(QByteArrayView qualifiedName) const;

    // The line of the current tag or, once the reading failed, of the fault, counted from 1.
    qint64 lineNumber() const;
    // Why the reading failed, for the user; empty while it has not.
    QString errorString() const;

private:
    struct Attribute
    {
        std::string_view name;
        // As written between the quotes.
        std::string_view value;
    };

    unsigned char byteAt(qsizetype position) const;
    bool startsWith(std::string_view text) const;
    qsizetype skipWhiteSpace();
    bool stepOverCharacter();
    std::string_view readName();

    Token fail(qsizetype position, const QString &reason);
    bool failed(qsizetype position, const QString &reason);

    bool readXmlDeclaration();
    std::optional<std::string_view> readPseudoAttribute(std::string_view attributeName);
    bool skipText();
    bool skipReference();
    bool skipComment();
    bool skipProcessingInstruction();
    bool skipCDataSection();
    bool skipCharactersThrough(std::string_view endMark, qsizetype start);
    Token readStartTag();
    Token readEndTag();
    Token refuseDeclaration();

    std::string_view m_document;
    qsizetype m_position = 0;
    // Where the current tag starts.
    qsizetype m_tagStart = 0;
    bool m_started = false;
    bool m_rootSeen = false;
    bool m_ended = false;
    // An empty element's end, given by the next readNext().
    bool m_emptyElementEndPending = false;
    std::string_view m_name;
    std::vector<Attribute> m_attributes;
    std::vector<std::string_view> m_sortedAttributeNames;
    // Qualified names of the open elements, outermost first.
    std::vector<std::string_view> m_openElements;
    QString m_error;
    qsizetype m_errorPosition = -1;
    // Lines are counted only when asked for, on from where the last count stopped.
    mutable qsizetype m_linesCountedTo = 0;
    mutable qint64 m_linesBefore = 0;
};
