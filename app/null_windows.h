#pragma once
// Stand-ins for the windows that later work brings (the update window).
// Each does nothing and answers as an empty one would.

#include "serverlink/ports/lobby_lists_port.h"
#include "serverlink/ports/update_port.h"
#include "serverlink/ports/user_directory_port.h"

namespace dorva {

class NullUpdate final : public UpdatePort {
public:
    void StartUpload(bool) override {}
    bool StartUpHandOver() override { return false; }
    void CloseUpdateWindow() override {}
    void SetRsP(bool) override {}
};

}  // namespace dorva
