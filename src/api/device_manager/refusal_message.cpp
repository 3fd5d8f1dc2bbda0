#include "api/device_manager/refusal_message.h"

#include "apimodels/json_read.h"
#include "apimodels/json_write.h"
#include "helpers/tools.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

// What of a text is kept: enough UTF-8 for more characters than a message shows, with room for the
// cut to see the character after it.
constexpr std::size_t keptTextBytes = 4 * Tools::maximumShownTextLength + 16;
// What of a "msg" that is a list or an object is kept: every value adds at least one character to
// its JSON, so this many show more than a message can.
constexpr int keptValues = Tools::maximumShownTextLength + 16;

// The parser's events: the top-level object's "msg" is built (the last one, as when the document
// was read whole), bounded; everything else is only followed for its depth.
class MessageHandler : public nlohmann::json_sax<Json>
{
public:
    // The value of "msg", once it has ended; none when there was none.
    std::optional<Json> message() const { return m_messageSeen ? std::optional<Json>(m_message) : std::nullopt; }
    bool topIsObject() const { return m_topIsObject; }

    bool null() override { return value(Json()); }
    bool boolean(bool value) override { return this->value(Json(value)); }
    bool number_integer(number_integer_t value) override { return this->value(Json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return this->value(Json(value)); }
    bool number_float(number_float_t value, const string_t &) override { return this->value(Json(value)); }
    bool string(string_t &value) override
    {
        if (!inMessage()) {
            return this->value(Json());
        }
        return this->value(Json(keptText(value)));
    }
    bool binary(binary_t &) override { return value(Json()); }

    bool start_object(std::size_t) override { return start(Json::object()); }
    bool start_array(std::size_t) override { return start(Json::array()); }
    bool end_object() override { return end(); }
    bool end_array() override { return end(); }

    bool key(string_t &key) override
    {
        if (m_depth == 1 && m_topIsObject) {
            m_messageNext = key == "msg";
        } else if (!m_open.empty()) {
            m_key = keptText(key);
        }
        return true;
    }

    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &) override { return false; }

private:
    static std::string keptText(const std::string &text)
    {
        if (text.size() <= keptTextBytes) {
            return text;
        }
        // Cut where a character begins: the parser has checked the text is UTF-8.
        std::size_t end = keptTextBytes;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
            --end;
        }
        return text.substr(0, end);
    }

    // Whether the value being read is "msg" or part of it.
    bool inMessage() const { return (m_depth == 1 && m_messageNext) || !m_open.empty() || m_skipped > 0; }

    bool value(Json value)
    {
        if (m_depth == 1 && m_messageNext) {
            m_message = std::move(value);
            m_messageSeen = true;
            m_messageNext = false;
            return true;
        }
        if (m_open.empty() || m_skipped > 0 || ++m_values > keptValues) {
            return true;
        }
        Json &parent = *m_open.back();
        if (parent.is_object()) {
            parent[m_key] = std::move(value);
        } else {
            parent.push_back(std::move(value));
        }
        return true;
    }

    bool start(Json container)
    {
        if (m_depth == 0) {
            m_topIsObject = container.is_object();
        }
        if (++m_depth > JsonRead::maximumDepth) {
            return false;
        }
        if (m_depth == 2 && m_messageNext) {
            m_message = std::move(container);
            m_messageSeen = true;
            m_messageNext = false;
            m_values = 0;
            m_open.push_back(&m_message);
            return true;
        }
        if (m_open.empty()) {
            return true;
        }
        if (m_skipped > 0 || ++m_values > keptValues) {
            ++m_skipped;
            return true;
        }
        // The parent is not changed again until this container has ended, so the pointer holds.
        Json &parent = *m_open.back();
        Json *added = nullptr;
        if (parent.is_object()) {
            added = &(parent[m_key] = std::move(container));
        } else {
            parent.push_back(std::move(container));
            added = &parent.back();
        }
        m_open.push_back(added);
        return true;
    }

    bool end()
    {
        --m_depth;
        if (m_skipped > 0) {
            --m_skipped;
        } else if (!m_open.empty()) {
            m_open.pop_back();
        }
        return true;
    }

    int m_depth = 0;
    bool m_topIsObject = false;
    bool m_messageNext = false;
    bool m_messageSeen = false;
    Json m_message;
    // The containers of "msg" being built, innermost last, and the key of the next value when
    // that is an object.
    std::vector<Json *> m_open;
    std::string m_key;
    int m_values = 0;
    // How deep the containers past what is kept go.
    int m_skipped = 0;
};

} // namespace

Result<std::optional<QString>> RefusalMessage::read(const QByteArray &utf8)
{
    MessageHandler handler;
    if (!Json::sax_parse(utf8.cbegin(), utf8.cend(), &handler)) {
        return failure(QStringLiteral("not JSON"));
    }
    const std::optional<Json> message = handler.message();
    if (!handler.topIsObject() || !message || message->is_null()) {
        return std::optional<QString>();
    }
    if (message->is_string()) {
        return std::optional<QString>(
            Tools::shortened(QString::fromStdString(message->get_ref<const std::string &>())));
    }
    return std::optional<QString>(Tools::shortened(QString::fromUtf8(JsonWrite::dump(*message))));
}
