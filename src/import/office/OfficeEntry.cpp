// The office module's entry point.
#include "import/OfficeModule.h"
#include "import/office/UnoCalcOffice.h"
#include "import/office/UnoWorkbook.h"

namespace {

// Forwards each OfficeModule call to the one UnoCalcOffice instance, so all callers share a single
// office connection; only opening a workbook goes to UnoWorkbook instead.
class Module final : public OfficeModule
{
public:
    void setOffice(const Office &office) override { UnoCalcOffice::instance().setOffice(office); }
    bool ensureRunning(QString *why) override { return UnoCalcOffice::instance().ensureRunning(why); }
    bool isConnected() const override { return UnoCalcOffice::instance().isConnected(); }
    void markBroken() override { UnoCalcOffice::instance().markBroken(); }
    void shutdown() override { UnoCalcOffice::instance().shutdown(); }
    void setWaitHook(std::function<void()> hook) override { UnoCalcOffice::instance().setWaitHook(std::move(hook)); }
    std::unique_ptr<CalcWorkbook> open(const QString &path, CalcWorkbook::Opened *result, QString *reason) override
    {
        return UnoWorkbook::open(path, result, reason);
    }
};

} // namespace

// Declared extern "C" and with default visibility, so the symbol is exported unmangled and can be
// looked up by this exact name.
extern "C" __attribute__((visibility("default"))) OfficeModule *vqpo_office_module()
{
    // A function-local static is built on the first call, and every later call returns that same
    // object.
    static Module module;
    return &module;
}
