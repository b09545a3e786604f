// The answers a stand-in Java side gives to the bridge's queries.
#include "services/BridgeAnswers.h"

int BridgeAnswers::answer(const std::string& method, const std::string& signature,
                          const std::vector<BridgeArg>& args) const {
    if (signature.empty() || signature.back() != 'I') return 0;
    if (!args.empty() && args[0].type == BridgeArg::Type::Int) {
        auto it = byArgument_.find({method, args[0].i});
        if (it != byArgument_.end()) return it->second;
    }
    auto it = byMethod_.find(method);
    return it == byMethod_.end() ? 0 : it->second;
}
