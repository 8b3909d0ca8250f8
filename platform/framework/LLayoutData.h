// The data of one window layout ('PPob' resource): a UTF-8 JSON document.
//
// Layout format. The document is an object describing the window:
//   { "class": "wind", "id": 128, "title": "Slides", "frame": [left, top, width, height],
//     "kind": "document" | "palette" | "dialog" | "plain", "visible": true,
//     "closeBox": true, "resizable": false, "zoomable": false, "minSize": [width, height],
//     "panes": [ pane, ... ], "attachments": [ { "class": "RSiz", ... }, ... ] }
// Each pane is an object:
//   { "class": "push", "id": "ok  ", "frame": [left, top, width, height],
//     "visible": true, "enabled": true, "userCon": 0, "panes": [ sub-panes ... ],
//     ...the data its class reads ("title", "value", "min", "max", "items", "data", ...) }
// A pane's superview is the pane whose "panes" list holds it. Frames are absolute: left and top
// are counted from the window's content origin whatever the nesting. A pane ID is a
// four-character string or a number (0 = none). Unknown keys are ignored; a key of the wrong
// type is an error. resources/README.md lists the keys of every framework class.
#pragma once

#include "framework/SBooleanRect.h"
#include "toolbox/MacTypes.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class LLayoutData {
public:
    struct Node;

    // An empty object.
    LLayoutData();
    // Parses a document; damaged text, wrong top-level types and documents nested or sized
    // beyond reason throw LException('nilP') with a message naming the fault.
    static LLayoutData Parse(std::string_view utf8Json);

    bool Has(std::string_view key) const;

    // Typed reads: an absent key gives the default, a present key of the wrong type or out of
    // range throws LException('nilP').
    SInt32 GetInt(std::string_view key, SInt32 def = 0, SInt32 min = -kMaxCoordinate - 1,
                  SInt32 max = 0x7FFFFFFF) const;
    double GetNumber(std::string_view key, double def = 0) const;
    bool GetBool(std::string_view key, bool def = false) const;
    std::string GetString(std::string_view key, std::string def = {}) const;
    // A four-character code written as a four-character string or as a number.
    FourCharCode GetCode(std::string_view key, FourCharCode def = 0) const;
    // [left, top, width, height]; sizes may not be negative.
    Rect GetFrame(std::string_view key = "frame") const;
    // [red, green, blue], each 0..65535.
    RGBColor GetColor(std::string_view key, RGBColor def = {}) const;
    std::vector<std::string> GetStrings(std::string_view key) const;
    std::vector<SInt32> GetInts(std::string_view key) const;
    // "bindings": [left, top, right, bottom], each 0 or 1; absent: no edge bound.
    SBooleanRect GetBinding(std::string_view key) const;
    // An object member (an empty object when absent).
    LLayoutData GetObject(std::string_view key) const;
    // An array of objects (empty when absent).
    std::vector<LLayoutData> GetObjects(std::string_view key) const;
    // An array of arrays of objects (the panels of a multi-panel view).
    std::vector<std::vector<LLayoutData>> GetObjectLists(std::string_view key) const;

    // "class 'push', pane 'ok  '" for error messages.
    std::string Describe() const;

private:
    explicit LLayoutData(std::shared_ptr<const Node> root, const Node* node);
    const Node* Find(std::string_view key) const;
    [[noreturn]] void Fail(std::string_view key, std::string_view what) const;

    std::shared_ptr<const Node> mRoot;
    const Node* mNode;
};

// Most panes a layout may hold, and deepest nesting, so that damaged input cannot run away.
constexpr std::size_t kMaxLayoutNodes = 200000;
constexpr int kMaxLayoutDepth = 64;
