/*
 * Runs a call inside a try block and turns the exceptions caught there into a report and a false
 * result. A depth counter, shared by nested calls, rises for the length of the call.
 */
#include "framework/UEventLoopGuard.h"

#include "framework/SysBeep.h"
#include "toolbox/LException.h"

#include <cstdio>
#include <exception>
#include <new>

namespace {

void DefaultReport(SInt32, const std::string& what)
{
    std::fprintf(stderr, "SlidaraLive: %s\n", what.c_str());
    SysBeep(1);
}

UEventLoopGuard::Reporter& CurrentReporter()
{
    static UEventLoopGuard::Reporter reporter = DefaultReport;
    return reporter;
}

int sDepth = 0;

struct StDepth {
    StDepth() { ++sDepth; }
    ~StDepth() { --sDepth; }
    StDepth(const StDepth&) = delete;
    StDepth& operator=(const StDepth&) = delete;
};

} // namespace

int UEventLoopGuard::Depth() { return sDepth; }

bool UEventLoopGuard::Run(const std::function<void()>& call)
{
    try {
        // Declared inside the try block, so unwinding lowers the depth before a handler calls the
        // reporter.
        const StDepth depth;
        call();
        return true;
    } catch (const LException& e) {
        CurrentReporter()(e.GetErrorCode(), e.what());
    } catch (const std::bad_alloc&) {
        CurrentReporter()(-108, "out of memory");
    } catch (const std::exception& e) {
        CurrentReporter()(0, e.what());
    }
    return false;
}

void UEventLoopGuard::SetReporter(Reporter reporter)
{
    // An empty function brings the default report back, so there is a reporter to call after this.
    CurrentReporter() = reporter ? std::move(reporter) : Reporter(DefaultReport);
}
