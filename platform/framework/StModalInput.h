// While a modal loop of the program takes its input from the toolbox queue itself (a show), Qt
// must not hand that input to the windows that were open when the loop began: their controls
// would act (and could free what the loop holds) while the loop runs. For the time it lives,
// those windows take no clicks, keys, wheel turns, drops or close requests; the toolbox queue
// still gets every event, and the windows go on drawing. The windows the loop works in are
// named; windows opened meanwhile (the loop's own, a dialog it shows) work as usual.
#pragma once

#include <initializer_list>
#include <memory>

class LWindow;

class StModalInput {
public:
    explicit StModalInput(std::initializer_list<const LWindow*> working = {});
    ~StModalInput();
    StModalInput(const StModalInput&) = delete;
    StModalInput& operator=(const StModalInput&) = delete;

private:
    class Filter;
    std::unique_ptr<Filter> mFilter;
};
