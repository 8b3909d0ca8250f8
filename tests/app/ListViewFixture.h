// A windowless application whose resource file the test fills (transition table, default
// text styles), and option-palette lists made from a pane of a layout.
#pragma once

#include "app/CSlidaraApp.h"
#include "files/Files.h"
#include "framework/LLayoutData.h"
#include "resources/Resources.h"
#include "tests/support/TempFolder.h"
#include "toolbox/ByteOrder.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class ListViewFixture : public ::testing::Test {
protected:
    ListViewFixture()
    {
        FSSpec resSpec;
        FSpFromPath(mFolder / "App.rsrc", resSpec);
        FSpCreateResFile(resSpec, 'COSL', 'rsrc', smSystemScript);
        mResRef = FSpOpenResFile(resSpec, fsRdWrPerm);
    }
    ~ListViewFixture() override
    {
        mApp.reset();
        CloseResFile(mResRef);
    }

    // Makes the application once the resources are in place.
    CSlidaraApp& App()
    {
        if (!mApp) {
            UseResFile(mResRef);
            mApp = std::make_unique<CSlidaraApp>();
        }
        return *mApp;
    }

    void AddResourceBytes(ResType type, ResIDT id, std::vector<UInt8> bytes)
    {
        UseResFile(mResRef);
        Handle h = NewHandle(Size(bytes.size()));
        h->bytes = std::move(bytes);
        AddResource(h, type, id, Str255());
    }

    // A 'csTR' table of records, each named by its type; storedCount overrides the count.
    void AddTransitionTable(const std::vector<OSType>& types, std::optional<SInt32> storedCount = {})
    {
        std::vector<UInt8> table(4 + 88 * types.size());
        StoreS32(table.data(), storedCount.value_or(SInt32(types.size())));
        for (std::size_t i = 0; i < types.size(); ++i) {
            UInt8* rec = table.data() + 4 + 88 * i;
            Str31(FourCCToString(types[i])).StoreTo(rec);
            StoreU32(rec + 32, types[i]);
            StoreS16(rec + 36, SInt16(1000 + i));
            StoreS32(rec + 44, 0x00010000);   // percent end 1.0
            StoreS32(rec + 48, SInt32(i));    // word 48 tells the records apart
        }
        AddResourceBytes('csTR', 128, std::move(table));
    }

    void AddTextStyle(ResIDT id, const std::string& name)
    {
        MyTextStyle style;
        style.name.Assign(name);
        style.fontName.Assign("Helvetica");
        style.size = 20;
        std::vector<UInt8> bytes(MyTextStyle::kStoredSize);
        style.Store(bytes.data());
        AddResourceBytes('txst', id, std::move(bytes));
    }

    template <class View>
    std::unique_ptr<View> MakeView()
    {
        App();
        return std::make_unique<View>(LLayoutData::Parse(
            R"({ "class": "view", "id": "list", "frame": [0, 0, 220, 96] })"));
    }

    TempFolder mFolder;
    SInt16 mResRef = 0;
    std::unique_ptr<CSlidaraApp> mApp;
};
