// The plug-in host as the load pipeline sees it.
#pragma once

#include "plugin/host/plugin_host.h"
#include "session/load_pipeline.h"

namespace candora {

// Forwards each load-pipeline hook to the candora free function of the same name, always passing
// the plug-in host given at construction, which is held only as a pointer.
class PluginLoadHooks final : public LoadHooks {
 public:
  explicit PluginLoadHooks(PluginHost* host) : host_(host) {}
  // Only the host and store reach the plug-ins; the three int arguments are ignored.
  bool allocResults(PriceStore* store, int, int, int) override { return candora::allocResults(host_, store); }
  void readData(PriceStore* store) override { candora::readData(host_, store); }
  void onDownload(PriceStore* store, StoreTime first, StoreTime last, int flags) override {
    candora::onDownload(host_, store, first, last, flags);
  }
  void afterLoad(PriceStore* store) override { candora::afterLoad(host_, store); }
  std::vector<CalcHook> calcHooks() override { return candora::calcHooks(host_); }
  // The store argument is ignored; results are freed by host alone.
  void freeResults(PriceStore*) override { candora::freeResults(host_); }

 private:
  PluginHost* host_;
};

}  // namespace candora
