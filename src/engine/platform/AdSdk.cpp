#include "engine/platform/AdSdk.h"

namespace engine {
namespace {

// Stands in while no network is installed (--ads off): nothing ever loads, and a video asked
// for anyway fails at once, so whoever waits for its outcome is not left waiting.
class NoAdNetwork final : public AdSdk {
public:
    void Initialize(const std::string&, bool) override {}
    [[nodiscard]] bool IsReady(const std::string&) const override { return false; }
    void Show(const std::string&, const AdShowOptions& options) override {
        if (options.resultCallback) {
            options.resultCallback(AdShowResult::Failed);
        }
    }
    [[nodiscard]] bool BannerIsLoaded() const override { return false; }
    void BannerLoad(const std::string&) override {}
    void BannerShow(const std::string&) override {}
    void BannerHide(bool) override {}
};

std::unique_ptr<AdSdk>& Installed() {
    static std::unique_ptr<AdSdk> installed;
    return installed;
}

}  // namespace

AdSdk& AdSdk::Get() {
    static NoAdNetwork none;
    AdSdk* sdk = Installed().get();
    return sdk ? *sdk : none;
}

std::unique_ptr<AdSdk> AdSdk::Install(std::unique_ptr<AdSdk> sdk) {
    std::unique_ptr<AdSdk> previous = std::move(Installed());
    Installed() = std::move(sdk);
    return previous;
}

}  // namespace engine
