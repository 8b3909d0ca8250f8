// Gives its window the theme's background. Windows here always paint Qt's window background,
// so it leaves every message to its host; layouts that name it build as before.
#pragma once

#include "framework/LAttachment.h"

class LWindowThemeAttachment : public LAttachment {
public:
    static constexpr ClassIDT class_ID = 'wtha';

    explicit LWindowThemeAttachment(const LLayoutData& data) : LAttachment(data) {}
};
