#include "engine/util/Json.h"

#include <algorithm>

namespace engine {

namespace {

// The innermost audit; field readers run on the main thread, a loader thread has none of its own.
thread_local FieldAudit* currentAudit = nullptr;

// Finds the number token the parser stopped on: the last occurrence of it that ends at or before
// the position the parser reached.
size_t FindToken(const std::string& text, const std::string& token, size_t reached) {
    if (token.empty()) return std::string::npos;
    size_t from = std::min(reached, text.size());
    return text.rfind(token, from >= token.size() ? from - token.size() + 1 : 0);
}

// Collects the first error of a parse with its position, so an overflowing number can be found.
struct Sax : nlohmann::detail::json_sax_dom_parser<Json> {
    explicit Sax(Json& j) : json_sax_dom_parser(j, false) {}
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& ex) {
        errorPosition = position;
        errorToken = token;
        errorId = ex.id;
        errorText = ex.what();
        return false;
    }
    size_t errorPosition = 0;
    std::string errorToken;
    int errorId = 0;
    std::string errorText;
};

}  // namespace

std::optional<Json> ParseJson(std::string_view text, std::string_view source) {
    std::string work(text);
    // Each round mends one overflowing number; the bound keeps a text of thousands of them cheap.
    for (int round = 0; round < 64; ++round) {
        Json j;
        Sax sax(j);
        bool ok = false;
        try {
            ok = Json::sax_parse(work, &sax, nlohmann::detail::input_format_t::json, true, false);
        } catch (const Json::exception& e) {
            Log::Error("Cannot read {}: {}", source, e.what());
            return std::nullopt;
        }
        if (ok) return j;
        if (sax.errorId != 406) {  // anything but "number overflow" is text that is not JSON
            Log::Error("Cannot read {}: {}", source, sax.errorText);
            return std::nullopt;
        }
        size_t at = FindToken(work, sax.errorToken, sax.errorPosition);
        if (at == std::string::npos) {
            Log::Error("Cannot read {}: {}", source, sax.errorText);
            return std::nullopt;
        }
        Log::Error("{}: the number {} is out of range; it is read as no value", source, sax.errorToken);
        // Same length, so later positions stay true: "null" and blanks.
        std::string filler = "null";
        filler.resize(std::max(filler.size(), sax.errorToken.size()), ' ');
        work.replace(at, sax.errorToken.size(), filler);
    }
    Log::Error("Cannot read {}: too many numbers out of range", source);
    return std::nullopt;
}

FieldAudit::FieldAudit(const Json& object) : object_(&object), outer_(currentAudit) { currentAudit = this; }

FieldAudit::~FieldAudit() { currentAudit = outer_; }

void FieldAudit::Note(const Json& object, std::string_view name) {
    for (FieldAudit* a = currentAudit; a; a = a->outer_)
        if (a->object_ == &object) {
            if (std::find(a->read_.begin(), a->read_.end(), name) == a->read_.end()) a->read_.emplace_back(name);
            return;
        }
}

std::vector<std::string> FieldAudit::Unread() const {
    std::vector<std::string> out;
    if (!object_->is_object()) return out;
    for (auto it = object_->begin(); it != object_->end(); ++it)
        if (std::find(read_.begin(), read_.end(), it.key()) == read_.end()) out.push_back(it.key());
    return out;
}

const Json* FindField(const Json& object, std::string_view name) {
    if (!object.is_object()) return nullptr;
    FieldAudit::Note(object, name);
    auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

}  // namespace engine
