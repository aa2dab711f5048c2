#pragma once

#include "engine/component.h"
#include "engine/fields.h"
#include "ui/panel_define.h"

namespace adit::ui {

/// On a panel's template: where the panel opens, and the objects that its script wants at hand.
class UIPropertyData final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override {
        fields("rootE", rootE)("floor", floor)("useStack", useStack)("Data", Data);
    }

    /// Empty for an index outside the list.
    engine::Handle<engine::Object> Get(int index) const {
        return index >= 0 && static_cast<size_t>(index) < Data.size() ? Data[static_cast<size_t>(index)] : nullptr;
    }

    PanelRootE rootE = PanelRootE::UI;

    /// Below 0, the root chooses.
    int floor = -1;
    bool useStack = false;
    std::vector<engine::Handle<engine::Object>> Data;
};

}  // namespace adit::ui
