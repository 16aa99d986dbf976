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

}  // namespace

std::unique_ptr<AdSdk> AdSdk::MakeDefault() {
    return std::make_unique<NoAdNetwork>();
}

}  // namespace engine
