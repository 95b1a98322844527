// SPDX-License-Identifier: MIT
/*
 * led_loader.cpp: reads LED descriptions into elements and names.
 *
 *     file       := { definition }
 *     definition := NAME "=" element
 *     element    := TYPE [ "[" attribute { "," attribute } "]" ] "(" [ param { "," param } ] ")"
 *     attribute  := NAME "=" value          value := STRING | WORD
 *     param      := element | NAME | STRING
 *
 * Blanks separate tokens; '#' where a token could start begins a comment that
 * runs to the end of the line (inside a word it is part of the word). LF,
 * CR LF and a lone CR each end a line; a UTF-8 byte-order mark at the very
 * start is skipped. A string is one line of text in double quotes; \" \\ and
 * \n are its escapes.
 * Types, names and attribute names are case-insensitive; attribute values and
 * strings keep their case.
 *
 * A load is a transaction: the elements it creates are destroyed and its
 * names dropped when any error occurs, so a failed load leaves nothing
 * behind. Names are bound for IupGetHandle only when the whole text was read;
 * a name that an earlier load bound is then moved to the new element (the old
 * element stays alive, without that name).
 *
 * A name used as a child must be defined earlier in the same text and must
 * not have a parent yet: an element sits in one place in one tree. A dialog
 * cannot be a child.
 *
 * Every error is one line, "file:line:column: message", with the column
 * counted in bytes from 1, or "file: message" when the file as a whole is
 * refused. Input comes from outside, so it is bounded by the limits below.
 */
#include "registry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace iup {
namespace {

constexpr std::size_t kMaxTextBytes = 1 << 20;  // a description larger than 1 MiB is refused
constexpr std::size_t kMaxTokenBytes = 4096;    // longest word or string
constexpr int kMaxDepth = 32;  // levels of a tree, named children's trees included; the root is 1
constexpr std::size_t kMaxElements = 10000;   // elements created by one load
constexpr std::size_t kShownTokenBytes = 40;  // a longer word is cut short in messages

/* ------------------------------------------------------------------ tokens */

enum class Tok {
    End,
    Word,
    String,
    Equals,
    Comma,
    OpenBracket,
    CloseBracket,
    OpenParen,
    CloseParen,
    Bad
};

struct Token {
    Tok kind = Tok::End;
    std::string text;  // the word, the string's contents, or for Bad the message
    int line = 1;
    int column = 1;
};

bool isBlank(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool isControl(unsigned char c) {
    return c < 0x20 || c == 0x7f;
}

bool endsWord(unsigned char c) {
    return isBlank(c) || isControl(c) || std::strchr(",=[]()\"", c) != nullptr;
}

std::string hexByte(unsigned char c) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02x", c);
    return text;
}

bool isLineEnd(char c) {
    return c == '\n' || c == '\r';
}

/* The UTF-8 byte-order mark some editors put at the start of a file. */
constexpr char kByteOrderMark[] = "\xef\xbb\xbf";
constexpr std::size_t kByteOrderMarkBytes = sizeof kByteOrderMark - 1;

class Lexer {
public:
    /* A byte-order mark at the start is skipped; columns count from after it. */
    Lexer(const char* text, std::size_t size) : at_(text), end_(text + size) {
        if (size >= kByteOrderMarkBytes &&
            std::memcmp(text, kByteOrderMark, kByteOrderMarkBytes) == 0) {
            at_ += kByteOrderMarkBytes;
        }
    }

    /* After the first Bad token the lexer only gives End. */
    Token next() {
        Token token;
        if (failed_) {
            token.line = line_;
            token.column = column_;
            return token;
        }
        skipBlanksAndComments();
        token.line = line_;
        token.column = column_;
        if (at_ == end_) {
            return token;
        }
        const unsigned char c = static_cast<unsigned char>(*at_);
        switch (c) {
            case '=':
                return punctuation(token, Tok::Equals);
            case ',':
                return punctuation(token, Tok::Comma);
            case '[':
                return punctuation(token, Tok::OpenBracket);
            case ']':
                return punctuation(token, Tok::CloseBracket);
            case '(':
                return punctuation(token, Tok::OpenParen);
            case ')':
                return punctuation(token, Tok::CloseParen);
            case '"':
                return string(token);
            default:
                break;
        }
        if (isControl(c)) {
            return bad(token, "unexpected character " + hexByte(c));
        }
        return word(token);
    }

private:
    /* LF, CR LF and a lone CR each end a line. */
    void step() {
        const bool crBeforeLf = *at_ == '\r' && at_ + 1 != end_ && at_[1] == '\n';
        if (isLineEnd(*at_) && !crBeforeLf) {
            ++line_;
            column_ = 1;
        } else {
            ++column_;
        }
        ++at_;
    }

    void skipBlanksAndComments() {
        while (at_ != end_) {
            if (isBlank(static_cast<unsigned char>(*at_))) {
                step();
            } else if (*at_ == '#') {
                while (at_ != end_ && !isLineEnd(*at_)) {
                    step();
                }
            } else {
                return;
            }
        }
    }

    Token& punctuation(Token& token, Tok kind) {
        token.kind = kind;
        step();
        return token;
    }

    Token& bad(Token& token, std::string message) {
        failed_ = true;
        token.kind = Tok::Bad;
        token.text = std::move(message);
        return token;
    }

    Token& word(Token& token) {
        token.kind = Tok::Word;
        while (at_ != end_ && !endsWord(static_cast<unsigned char>(*at_))) {
            if (token.text.size() == kMaxTokenBytes) {
                return bad(token, "word longer than " + std::to_string(kMaxTokenBytes) + " bytes");
            }
            token.text.push_back(*at_);
            step();
        }
        return token;
    }

    Token& string(Token& token) {
        token.kind = Tok::String;
        step();
        for (;;) {
            if (at_ == end_ || isLineEnd(*at_)) {
                return bad(token, "unterminated string");
            }
            const unsigned char c = static_cast<unsigned char>(*at_);
            if (c == '"') {
                step();
                return token;
            }
            if (isControl(c) && c != '\t') {
                token.line = line_;  // point at the character, not at the string
                token.column = column_;
                return bad(token, "unexpected character " + hexByte(c) + " in a string");
            }
            if (token.text.size() == kMaxTokenBytes) {
                return bad(token,
                           "string longer than " + std::to_string(kMaxTokenBytes) + " bytes");
            }
            char stored = *at_;
            if (c == '\\' && at_ + 1 != end_) {
                const char escaped = at_[1];
                if (escaped == '"' || escaped == '\\' || escaped == 'n') {
                    stored = escaped == 'n' ? '\n' : escaped;
                    step();
                }
            }
            token.text.push_back(stored);
            step();
        }
    }

    const char* at_;
    const char* end_;
    int line_ = 1;
    int column_ = 1;
    bool failed_ = false;
};

/* A word as messages show it: a long one is cut short, to keep the line readable. */
std::string shown(const std::string& word) {
    return word.size() > kShownTokenBytes ? word.substr(0, kShownTokenBytes) + "..." : word;
}

std::string describeWord(const std::string& word) {
    return "'" + shown(word) + "'";
}

std::string describe(const Token& token) {
    switch (token.kind) {
        case Tok::End:
            return "end of file";
        case Tok::Word:
            return describeWord(token.text);
        case Tok::String:
            return "a string";
        case Tok::Equals:
            return "'='";
        case Tok::Comma:
            return "','";
        case Tok::OpenBracket:
            return "'['";
        case Tok::CloseBracket:
            return "']'";
        case Tok::OpenParen:
            return "'('";
        case Tok::CloseParen:
            return "')'";
        case Tok::Bad:
            break;
    }
    return "an invalid token";
}

/* ------------------------------------------------------ dial orientations */

constexpr const char* kDialOrientations[] = {"HORIZONTAL", "VERTICAL", "CIRCULAR"};

/* ----------------------------------------------------------------- parser */

enum class ParamKind { Name, String, Element };

struct Param {
    ParamKind kind;
    std::string text;  // the name or the string
    Ihandle* element;
    int line;
    int column;
};

struct Definition {
    Ihandle* element;
    int line;
};

class Parser {
public:
    Parser(const char* text, std::size_t size, const char* fileName)
        : lexer_(text, size), fileName_(fileName) {
        current_ = lexer_.next();
        lookahead_ = lexer_.next();
    }

    /* True when the whole text was read; otherwise error() says why. */
    bool parseFile() {
        while (current_.kind != Tok::End) {
            if (!parseDefinition()) {
                return false;
            }
        }
        return true;
    }

    const std::string& error() const {
        return error_;
    }

    /* Elements that are nobody's child: destroying them destroys all. */
    void destroyCreated() {
        std::vector<Ihandle*> roots;
        for (Ihandle* element : created_) {
            if (!element->parent) {
                roots.push_back(element);
            }
        }
        for (Ihandle* root : roots) {
            destroyElement(root);
        }
        created_.clear();
    }

    void bindNames() {
        for (const auto& entry : definitions_) {
            bindName(entry.first, entry.second.element);
        }
    }

private:
    void advance() {
        current_ = std::move(lookahead_);
        lookahead_ = lexer_.next();
    }

    bool fail(int line, int column, const std::string& message) {
        error_ = std::string(fileName_) + ":" + std::to_string(line) + ":" +
                 std::to_string(column) + ": " + message;
        return false;
    }

    bool fail(const Token& at, const std::string& message) {
        if (at.kind == Tok::Bad) {
            return fail(at.line, at.column, at.text);
        }
        return fail(at.line, at.column, message);
    }

    bool failExpected(const std::string& what) {
        return fail(current_, "expected " + what + ", found " + describe(current_));
    }

    bool parseDefinition() {
        if (current_.kind != Tok::Word) {
            return failExpected("a name to define");
        }
        const Token name = current_;
        const std::string key = lowerCase(name.text);
        auto earlier = definitions_.find(key);
        if (earlier != definitions_.end()) {
            return fail(name, describeWord(name.text) + " is already defined at line " +
                                  std::to_string(earlier->second.line));
        }
        advance();
        if (current_.kind != Tok::Equals) {
            return failExpected("'=' after " + describeWord(name.text));
        }
        advance();
        Ihandle* element = parseElement(1);
        if (!element) {
            return false;
        }
        definitions_[key] = Definition{element, name.line};
        return true;
    }

    Ihandle* parseElement(int depth) {
        if (current_.kind != Tok::Word) {
            failExpected("an element type");
            return nullptr;
        }
        const Token typeToken = current_;
        const ElementKind* kind = findElementKind(typeToken.text);
        if (!kind) {
            fail(typeToken, "unknown element type " + describeWord(typeToken.text));
            return nullptr;
        }
        if (depth > kMaxDepth) {
            fail(typeToken, "elements nested deeper than " + std::to_string(kMaxDepth) + " levels");
            return nullptr;
        }
        if (created_.size() == kMaxElements) {
            fail(typeToken, "more than " + std::to_string(kMaxElements) + " elements");
            return nullptr;
        }
        Ihandle* element = createElement(kind->name);
        created_.push_back(element);
        levels_[element] = 1;
        advance();

        bool hasAttributes = false;
        if (current_.kind == Tok::OpenBracket) {
            if (!parseAttributes(element)) {
                return nullptr;
            }
            hasAttributes = true;
        }
        if (current_.kind != Tok::OpenParen) {
            failExpected(std::string(hasAttributes ? "'('" : "'[' or '('") + " after " +
                         kind->name);
            return nullptr;
        }
        advance();

        std::vector<Param> params;
        if (current_.kind != Tok::CloseParen) {
            for (;;) {
                if (!parseParam(*kind, depth, params)) {
                    return nullptr;
                }
                if (current_.kind == Tok::CloseParen) {
                    break;
                }
                if (current_.kind != Tok::Comma) {
                    failExpected(std::string("',' or ')' after a parameter of ") + kind->name);
                    return nullptr;
                }
                advance();
            }
        }
        if (!applyParams(*kind, depth, element, params)) {
            return nullptr;
        }
        advance();
        return element;
    }

    bool parseAttributes(Ihandle* element) {
        advance();
        for (;;) {
            if (current_.kind != Tok::Word) {
                return failExpected("an attribute name");
            }
            const std::string name = upperCase(current_.text);
            advance();
            if (current_.kind != Tok::Equals) {
                return failExpected("'=' after attribute " + shown(name));
            }
            advance();
            if (current_.kind != Tok::Word && current_.kind != Tok::String) {
                return failExpected("the value of attribute " + shown(name));
            }
            element->attributes[name] = current_.text;
            advance();
            if (current_.kind == Tok::CloseBracket) {
                break;
            }
            if (current_.kind != Tok::Comma) {
                return failExpected("',' or ']' after attribute " + shown(name));
            }
            advance();
        }
        advance();
        return true;
    }

    bool parseParam(const ElementKind& kind, int depth, std::vector<Param>& params) {
        Param param{ParamKind::Name, current_.text, nullptr, current_.line, current_.column};
        if (current_.kind == Tok::Word &&
            (lookahead_.kind == Tok::OpenParen || lookahead_.kind == Tok::OpenBracket)) {
            param.kind = ParamKind::Element;
            param.element = parseElement(depth + 1);
            if (!param.element) {
                return false;
            }
        } else if (current_.kind == Tok::Word || current_.kind == Tok::String) {
            if (current_.kind == Tok::String) {
                param.kind = ParamKind::String;
            }
            advance();
        } else {
            return failExpected(std::string("a parameter of ") + kind.name);
        }
        params.push_back(std::move(param));
        return true;
    }

    bool applyParams(const ElementKind& kind, int depth, Ihandle* element,
                     const std::vector<Param>& params) {
        const int count = static_cast<int>(params.size());
        if (kind.maxParams != kAnyNumber && count > kind.maxParams) {
            const Param& extra = params[static_cast<std::size_t>(kind.maxParams)];
            return fail(extra.line, extra.column,
                        std::string("too many parameters: ") + kind.name + " takes " + kind.takes);
        }
        if (count < kind.minParams) {
            return fail(current_,
                        std::string("missing parameter: ") + kind.name + " takes " + kind.takes);
        }
        if (kind.roles[0] == ParamRole::Orientation && count == 0) {
            element->attributes.emplace("ORIENTATION", "HORIZONTAL");
        }
        for (int i = 0; i < count; ++i) {
            const ParamRole role = kind.roles[i == 0 ? 0 : 1];
            if (!applyParam(kind, role, depth, element, params[static_cast<std::size_t>(i)])) {
                return false;
            }
        }
        return true;
    }

    static std::string found(const Param& param) {
        if (param.kind == ParamKind::Element) {
            return "an element";
        }
        if (param.kind == ParamKind::String) {
            return "a string";
        }
        return describeWord(param.text);
    }

    bool applyParam(const ElementKind& kind, ParamRole role, int depth, Ihandle* element,
                    const Param& param) {
        const std::string type = kind.name;
        switch (role) {
            case ParamRole::Child:
                return applyChild(type, depth, element, param);
            case ParamRole::Title:
                if (param.kind != ParamKind::String) {
                    return fail(param.line, param.column,
                                "expected the title string of " + type + ", found " + found(param));
                }
                element->attributes["TITLE"] = param.text;
                return true;
            case ParamRole::Action:
                if (param.kind == ParamKind::Element) {
                    return fail(param.line, param.column,
                                "expected the action name of " + type + ", found an element");
                }
                element->attributes["ACTION"] = param.text;
                return true;
            case ParamRole::Orientation: {
                const std::string orientation = upperCase(param.text);
                for (const char* known : kDialOrientations) {
                    if (param.kind == ParamKind::Element || orientation != known) {
                        continue;
                    }
                    element->attributes["ORIENTATION"] = orientation;
                    return true;
                }
                return fail(param.line, param.column,
                            "expected the orientation of dial (\"HORIZONTAL\", \"VERTICAL\" or "
                            "\"CIRCULAR\"), found " +
                                found(param));
            }
        }
        return true;
    }

    /* The element at `depth` takes the child. A named child brings its whole
     * tree along, so the limit is checked against the levels below it too:
     * the backend walks the finished tree recursively. */
    bool applyChild(const std::string& type, int depth, Ihandle* element, const Param& param) {
        Ihandle* child = param.element;
        if (param.kind == ParamKind::String) {
            return fail(param.line, param.column,
                        "expected a child of " + type + ", found a string");
        }
        if (param.kind == ParamKind::Name) {
            auto definition = definitions_.find(lowerCase(param.text));
            if (definition == definitions_.end()) {
                return fail(param.line, param.column,
                            describeWord(param.text) + " is not defined earlier in the file");
            }
            child = definition->second.element;
            if (child->parent) {
                return fail(param.line, param.column,
                            describeWord(param.text) + " already has a parent");
            }
        }
        if (child->type == "dialog") {
            return fail(param.line, param.column, "a dialog cannot be a child of " + type);
        }
        const int childLevels = levels_[child];
        if (depth + childLevels > kMaxDepth) {
            return fail(param.line, param.column,
                        "elements nested deeper than " + std::to_string(kMaxDepth) +
                            " levels through " + describeWord(param.text));
        }
        appendChild(element, child);
        levels_[element] = std::max(levels_[element], 1 + childLevels);
        return true;
    }

    Lexer lexer_;
    const char* fileName_;
    Token current_;
    Token lookahead_;
    std::string error_;
    std::vector<Ihandle*> created_;
    std::map<std::string, Definition> definitions_;  // by lower-case name
    std::unordered_map<const Ihandle*, int>
        levels_;  // of each created element's tree, 1 for a leaf
};

/* The text stays valid until the next error replaces it. */
char* reportError(std::string text) {
    static std::string lastError;
    lastError = std::move(text);
    return &lastError[0];
}

}  // namespace

char* loadDescription(const char* text, std::size_t size, const char* fileName) {
    if (!text) {
        return reportError(std::string(fileName) + ": no description given");
    }
    if (size > kMaxTextBytes) {
        return reportError(std::string(fileName) + ": larger than the limit of " +
                           std::to_string(kMaxTextBytes) + " bytes");
    }
    Parser parser(text, size, fileName);
    if (!parser.parseFile()) {
        parser.destroyCreated();
        return reportError(parser.error());
    }
    parser.bindNames();
    return nullptr;
}

}  // namespace iup

namespace {

/* " (looked in FOLDER)" for a name relative to the working folder, so that a
 * program started from another folder than its file's says where it looked;
 * empty for an absolute name, or when the folder cannot be named. */
std::string folderLookedIn(const char* filename) {
    if (filename[0] == '/') {
        return "";
    }
    std::string folder(256, '\0');
    while (!getcwd(folder.data(), folder.size())) {
        if (errno != ERANGE || folder.size() > (1u << 20)) {
            return "";
        }
        folder.resize(folder.size() * 2);
    }
    folder.resize(std::strlen(folder.c_str()));
    return " (looked in " + folder + ")";
}

}  // namespace

/* Only a regular file is read. The file is opened without blocking, so that a
 * FIFO with no writer or a device answers at once instead of waiting, and the
 * open descriptor is what is checked, so the file cannot be swapped between
 * the check and the read. At most one byte more than the limit is read:
 * enough to refuse a larger file without reading all of it. */
char* IupLoad(const char* filename) {
    if (!filename) {
        return iup::reportError("no file name given");
    }
    const auto systemError = [filename](int reason) {
        return iup::reportError(std::string(filename) + ": " + std::strerror(reason) +
                                folderLookedIn(filename));
    };
    const auto notRegular = [filename] {
        return iup::reportError(std::string(filename) + ": not a regular file" +
                                folderLookedIn(filename));
    };
    struct stat status;
    const int fd = open(filename, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // A socket cannot be opened at all (ENXIO); name what it is rather
        // than the system's puzzling reason.
        const int reason = errno;
        if (stat(filename, &status) == 0 && !S_ISREG(status.st_mode)) {
            return notRegular();
        }
        return systemError(reason);
    }
    if (fstat(fd, &status) != 0) {
        const int reason = errno;
        close(fd);
        return systemError(reason);
    }
    if (!S_ISREG(status.st_mode)) {
        close(fd);
        return notRegular();
    }
    std::string text(iup::kMaxTextBytes + 1, '\0');
    std::size_t size = 0;
    while (size < text.size()) {
        const ssize_t got = read(fd, &text[size], text.size() - size);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            const int reason = errno;
            close(fd);
            return systemError(reason);
        }
        if (got == 0) {
            break;
        }
        size += static_cast<std::size_t>(got);
    }
    close(fd);
    text.resize(size);
    return iup::loadDescription(text.data(), text.size(), filename);
}

char* IupLoadBuffer(const char* buffer) {
    return iup::loadDescription(buffer, buffer ? std::strlen(buffer) : 0, "buffer");
}
