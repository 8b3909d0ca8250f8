/*
 * Turns JSON text into a tree of nodes and reads typed values out of it by key. Parse converts the
 * whole document once; an LLayoutData is then a light view, a shared pointer that keeps the tree
 * alive and a raw pointer to one node in it. The getters look a key up with Find, check what they
 * get, and hand an unfit value to Fail, which throws with the text of Describe. GetObject,
 * GetObjects and GetObjectLists return further views into the same tree, so nested panes are not
 * copied.
 */
#include "framework/LLayoutData.h"

#include "toolbox/LException.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <variant>

// One JSON value. std::monostate stands for null, which Find treats as an absent key. Views point
// straight at nodes inside these vectors, so a tree must not change once Parse has handed it out.
struct LLayoutData::Node {
    using Array = std::vector<Node>;
    using Object = std::vector<std::pair<std::string, Node>>;
    std::variant<std::monostate, bool, double, std::string, Array, Object> value;
};

namespace {

using Node = LLayoutData::Node;

[[noreturn]] void FailParse(const std::string& message)
{
    Throw_(err_NilPointer, "layout: " + message);
}

// Copies one value and, by recursion, all below it. The budget is passed by reference, so it
// counts values over the whole document, nulls and containers included, while depth counts only
// the levels above this value.
Node Convert(const QJsonValue& v, int depth, std::size_t& budget)
{
    // Bounds the recursion, and with it the stack: the document object has depth 0, so depth 64
    // still passes and 65 throws.
    if (depth > kMaxLayoutDepth)
        FailParse("nested deeper than " + std::to_string(kMaxLayoutDepth) + " levels");
    if (budget == 0)
        FailParse("more than " + std::to_string(kMaxLayoutNodes) + " values");
    --budget;
    Node n;
    switch (v.type()) {
    case QJsonValue::Bool: n.value = v.toBool(); break;
    case QJsonValue::Double: n.value = v.toDouble(); break;
    case QJsonValue::String: n.value = v.toString().toStdString(); break;
    case QJsonValue::Array: {
        Node::Array items;
        const QJsonArray a = v.toArray();
        // Room is reserved for no more items than the budget still allows, since Convert throws
        // once it is used up.
        items.reserve(std::min<std::size_t>(a.size(), budget));
        for (const QJsonValue& item : a)
            items.push_back(Convert(item, depth + 1, budget));
        n.value = std::move(items);
        break;
    }
    case QJsonValue::Object: {
        Node::Object members;
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            members.emplace_back(it.key().toStdString(), Convert(it.value(), depth + 1, budget));
        n.value = std::move(members);
        break;
    }
    default: break;
    }
    return n;
}

const std::string* AsString(const Node* n) { return std::get_if<std::string>(&n->value); }
const Node::Array* AsArray(const Node* n) { return std::get_if<Node::Array>(&n->value); }

bool ToInt(const Node& n, SInt64& out)
{
    // JSON numbers arrive as doubles, so 7.0 passes and 7.5 does not. The bound, 4294967294 either
    // way, is wider than SInt32 but keeps the cast to SInt64 defined; callers apply their own
    // narrower limits.
    const double* d = std::get_if<double>(&n.value);
    if (d == nullptr || !std::isfinite(*d) || std::trunc(*d) != *d
        || std::fabs(*d) > double(std::numeric_limits<SInt32>::max()) * 2)
        return false;
    out = static_cast<SInt64>(*d);
    return true;
}

std::string CodeText(FourCharCode code)
{
    return code == 0 ? std::string("0") : "'" + FourCCToString(code) + "'";
}

} // namespace

// Starts with an empty object instead of a null node, so mNode can be dereferenced without a test
// and lookups simply find nothing. mRoot must stay declared before mNode, which is set from it.
LLayoutData::LLayoutData()
    : mRoot(std::make_shared<Node>(Node{Node::Object{}})), mNode(mRoot.get())
{
}

LLayoutData::LLayoutData(std::shared_ptr<const Node> root, const Node* node)
    : mRoot(std::move(root)), mNode(node)
{
}

LLayoutData LLayoutData::Parse(std::string_view utf8Json)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(
        QByteArray(utf8Json.data(), static_cast<qsizetype>(utf8Json.size())), &error);
    if (error.error != QJsonParseError::NoError)
        FailParse("damaged JSON at byte " + std::to_string(error.offset) + ": "
                  + error.errorString().toStdString());
    if (!doc.isObject())
        FailParse("the document is not an object");
    std::size_t budget = kMaxLayoutNodes;
    auto root = std::make_shared<Node>(Convert(doc.object(), 0, budget));
    // Taken before the move: in one call with std::move(root), the pointer could be read after
    // root was emptied.
    const Node* top = root.get();
    return LLayoutData(std::move(root), top);
}

// Gives nullptr in three cases: this node is not an object, the key is missing, or its value is
// null. So "title": null reads as the default, just like no title.
const LLayoutData::Node* LLayoutData::Find(std::string_view key) const
{
    const auto* members = std::get_if<Node::Object>(&mNode->value);
    if (members == nullptr)
        return nullptr;
    for (const auto& [name, value] : *members)
        if (name == key)
            return std::holds_alternative<std::monostate>(value.value) ? nullptr : &value;
    return nullptr;
}

void LLayoutData::Fail(std::string_view key, std::string_view what) const
{
    Throw_(err_NilPointer,
           "layout: " + Describe() + ": \"" + std::string(key) + "\" " + std::string(what));
}

bool LLayoutData::Has(std::string_view key) const { return Find(key) != nullptr; }

SInt32 LLayoutData::GetInt(std::string_view key, SInt32 def, SInt32 min, SInt32 max) const
{
    const Node* n = Find(key);
    if (n == nullptr)
        return def;
    SInt64 v = 0;
    if (!ToInt(*n, v))
        Fail(key, "must be a whole number");
    // Compared in 64 bits, before narrowing: 3000000000 is refused here instead of wrapping to a
    // negative number. The default returned above is not checked against the range.
    if (v < min || v > max)
        Fail(key, "is out of range " + std::to_string(min) + ".." + std::to_string(max));
    return static_cast<SInt32>(v);
}

double LLayoutData::GetNumber(std::string_view key, double def) const
{
    const Node* n = Find(key);
    if (n == nullptr)
        return def;
    const double* d = std::get_if<double>(&n->value);
    if (d == nullptr || !std::isfinite(*d))
        Fail(key, "must be a number");
    return *d;
}

bool LLayoutData::GetBool(std::string_view key, bool def) const
{
    const Node* n = Find(key);
    if (n == nullptr)
        return def;
    const bool* b = std::get_if<bool>(&n->value);
    if (b == nullptr)
        Fail(key, "must be true or false");
    return *b;
}

std::string LLayoutData::GetString(std::string_view key, std::string def) const
{
    const Node* n = Find(key);
    if (n == nullptr)
        return def;
    const std::string* s = AsString(n);
    if (s == nullptr)
        Fail(key, "must be a string");
    return *s;
}

FourCharCode LLayoutData::GetCode(std::string_view key, FourCharCode def) const
{
    const Node* n = Find(key);
    if (n == nullptr)
        return def;
    if (const std::string* s = AsString(n)) {
        // Counts UTF-8 bytes, so short codes need their padding blanks, as in "ok  ", and a
        // non-ASCII character takes up more than one of the four.
        if (s->size() != 4)
            Fail(key, "must have exactly four characters");
        return StringToFourCC(*s);
    }
    SInt64 v = 0;
    if (!ToInt(*n, v) || v < std::numeric_limits<SInt32>::min()
        || v > std::numeric_limits<UInt32>::max())
        Fail(key, "must be a four-character string or a number");
    return static_cast<FourCharCode>(v);
}

std::vector<SInt32> LLayoutData::GetInts(std::string_view key) const
{
    std::vector<SInt32> out;
    const Node* n = Find(key);
    if (n == nullptr)
        return out;
    const Node::Array* a = AsArray(n);
    if (a == nullptr)
        Fail(key, "must be a list of numbers");
    for (const Node& item : *a) {
        SInt64 v = 0;
        if (!ToInt(item, v) || v < std::numeric_limits<SInt32>::min()
            || v > std::numeric_limits<SInt32>::max())
            Fail(key, "must be a list of whole numbers");
        out.push_back(static_cast<SInt32>(v));
    }
    return out;
}

SBooleanRect LLayoutData::GetBinding(std::string_view key) const
{
    const std::vector<SInt32> v = GetInts(key);
    // GetInts gives an empty list both for an absent key and for [], so either means no edge
    // bound; any other length but four fails.
    if (v.empty())
        return {};
    if (v.size() != 4 || std::any_of(v.begin(), v.end(), [](SInt32 x) { return x != 0 && x != 1; }))
        Fail(key, "must be [left, top, right, bottom], each 0 or 1");
    return {v[0] == 1, v[1] == 1, v[2] == 1, v[3] == 1};
}

Rect LLayoutData::GetFrame(std::string_view key) const
{
    // Tested first because GetInts would hide the difference: an absent frame gives an empty
    // rectangle, but a frame written as [] fails on its length.
    if (!Has(key))
        return {};
    const std::vector<SInt32> v = GetInts(key);
    if (v.size() != 4)
        Fail(key, "must be [left, top, width, height]");
    // The limit holds for sizes as well as positions, so a far edge is at most 16000 + 16000 =
    // 32000 and fits in 16 bits.
    const SInt32 limit = 16000;
    for (SInt32 x : v)
        if (x < -limit || x > limit)
            Fail(key, "has a coordinate beyond +/-16000");
    if (v[2] < 0 || v[3] < 0)
        Fail(key, "has a negative size");
    Rect r;
    // Width and height become edges: [10, 20, 300, 200] gives left 10, top 20, right 310, bottom
    // 220.
    SetRect(r, SInt16(v[0]), SInt16(v[1]), ClampCoordinate(SInt64(v[0]) + v[2]),
            ClampCoordinate(SInt64(v[1]) + v[3]));
    return r;
}

RGBColor LLayoutData::GetColor(std::string_view key, RGBColor def) const
{
    if (!Has(key))
        return def;
    const std::vector<SInt32> v = GetInts(key);
    if (v.size() != 3)
        Fail(key, "must be [red, green, blue]");
    for (SInt32 c : v)
        if (c < 0 || c > 65535)
            Fail(key, "has a component outside 0..65535");
    return RGBColor{UInt16(v[0]), UInt16(v[1]), UInt16(v[2])};
}

std::vector<std::string> LLayoutData::GetStrings(std::string_view key) const
{
    std::vector<std::string> out;
    const Node* n = Find(key);
    if (n == nullptr)
        return out;
    const Node::Array* a = AsArray(n);
    if (a == nullptr)
        Fail(key, "must be a list of strings");
    for (const Node& item : *a) {
        const std::string* s = AsString(&item);
        if (s == nullptr)
            Fail(key, "must be a list of strings");
        out.push_back(*s);
    }
    return out;
}

LLayoutData LLayoutData::GetObject(std::string_view key) const
{
    const Node* n = Find(key);
    if (n == nullptr)
        return {};
    if (!std::holds_alternative<Node::Object>(n->value))
        Fail(key, "must be an object");
    return LLayoutData(mRoot, n);
}

std::vector<LLayoutData> LLayoutData::GetObjects(std::string_view key) const
{
    std::vector<LLayoutData> out;
    const Node* n = Find(key);
    if (n == nullptr)
        return out;
    const Node::Array* a = AsArray(n);
    if (a == nullptr)
        Fail(key, "must be a list of objects");
    for (const Node& item : *a) {
        if (!std::holds_alternative<Node::Object>(item.value))
            Fail(key, "must be a list of objects");
        out.push_back(LLayoutData(mRoot, &item));
    }
    return out;
}

std::vector<std::vector<LLayoutData>> LLayoutData::GetObjectLists(std::string_view key) const
{
    std::vector<std::vector<LLayoutData>> out;
    const Node* n = Find(key);
    if (n == nullptr)
        return out;
    const Node::Array* a = AsArray(n);
    if (a == nullptr)
        Fail(key, "must be a list of pane lists");
    for (const Node& list : *a) {
        const Node::Array* panes = AsArray(&list);
        if (panes == nullptr)
            Fail(key, "must be a list of pane lists");
        // Added before its panes are read, so an empty inner list still yields a group and the
        // groups keep their positions from the JSON.
        auto& group = out.emplace_back();
        for (const Node& item : *panes) {
            if (!std::holds_alternative<Node::Object>(item.value))
                Fail(key, "must be a list of pane lists");
            group.push_back(LLayoutData(mRoot, &item));
        }
    }
    return out;
}

// Uses Find and ToInt, not the getters: those report errors through Fail, which calls this method,
// so a malformed class or id would recurse without end. A class or id of an unfit type is left out
// of the text.
std::string LLayoutData::Describe() const
{
    std::string text = "pane";
    const Node* cls = Find("class");
    if (cls != nullptr && AsString(cls) != nullptr)
        text = "class '" + *AsString(cls) + "'";
    const Node* id = Find("id");
    if (id != nullptr) {
        if (const std::string* s = AsString(id))
            text += " pane '" + *s + "'";
        else if (SInt64 v = 0; ToInt(*id, v))
            text += " pane " + CodeText(static_cast<FourCharCode>(v));
    }
    return text;
}
