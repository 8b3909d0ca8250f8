// A sunken well showing a picture ('PICT' "picture", scaled to fit).
#pragma once

#include "framework/LControl.h"

class QLabel;

class LImageWell : public LControl {
public:
    static constexpr ClassIDT class_ID = 'iwel';

    explicit LImageWell(const LLayoutData& data);

    void SetPictureID(SInt16 pictID);

private:
    QLabel* mWell;
};
