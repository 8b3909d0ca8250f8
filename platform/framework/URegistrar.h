// The class registry: class ID to factory. Every pane and attachment class that a layout
// names is registered before the first window is built.
#pragma once

#include "toolbox/MacTypes.h"

#include <functional>
#include <type_traits>

class LAttachment;
class LLayoutData;
class LPane;

class URegistrar {
public:
    using PaneFactory = std::function<LPane*(const LLayoutData&)>;
    using AttachmentFactory = std::function<LAttachment*(const LLayoutData&)>;

    static void RegisterClass(ClassIDT id, PaneFactory factory);
    static void RegisterAttachment(ClassIDT id, AttachmentFactory factory);
    // Registers a class constructed from its layout data (T(const LLayoutData&)).
    template <class T>
    static void RegisterClass(ClassIDT id)
    {
        if constexpr (std::is_base_of_v<LAttachment, T>)
            RegisterAttachment(id, [](const LLayoutData& d) { return new T(d); });
        else
            RegisterClass(id, [](const LLayoutData& d) -> LPane* { return new T(d); });
    }

    // nullptr for a class ID nobody registered.
    static LPane* CreatePane(ClassIDT id, const LLayoutData& data);
    static LAttachment* CreateAttachment(ClassIDT id, const LLayoutData& data);
    static bool IsRegistered(ClassIDT id);
    static void UnregisterAll();

    // Every framework class under its class ID (views, windows, controls, dialogs).
    static void RegisterFrameworkClasses();
};
