// Under ThreadSanitizer Qt's global thread pool, on which Qt Gui converts and scales large
// images in parts (the program gives it no work of its own), keeps one thread: two pooled
// threads hand Qt's task queue to each other through futexes inside functions that Qt does not
// export, which the sanitizer reports and which tsan.supp could hide only by naming all of
// Qt Core, and with it Qt's copies of our buffers. The parts are then drawn one after the
// other, as on a machine of one core. Compiled into the tests by the tsan preset alone.
#include <QThreadPool>

namespace {

struct OneQtPoolThread {
    OneQtPoolThread() { QThreadPool::globalInstance()->setMaxThreadCount(1); }
};

const OneQtPoolThread gOneQtPoolThread;

} // namespace
