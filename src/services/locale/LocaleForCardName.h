#pragma once
// Shows a card's localised name on the plain text label of its object,
// followed by " x" and the amount when one is given (>= 0); outside the
// battle HUD the font size is 50 for locale row 0 and 42 for the others. The
// card names come from a source the battle installs (the card table); a card
// it does not know leaves the text as it is. Template fields: "CardId",
// "isBattle".

#include "services/locale/LocaleWidgetSupport.h"

#include "engine/Component.h"
#include "engine/Handle.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class LocaleForCardName : public Engine::Component {
public:
    static constexpr int kFontSizeFirstLocale = 50;
    static constexpr int kFontSizeOtherLocales = 42;

    // The localised name of a card id; none for an unknown card.
    using CardNameSource = std::function<std::optional<std::string>(std::int32_t cardId)>;
    // Process-wide; empty: no card is known.
    static void SetCardNameSource(CardNameSource source);

    std::int32_t CardId = 0;
    bool isBattle = false;

    void SetCard(std::int32_t id, std::int32_t amount, bool battle);
    void SetName();
    void OnLocaleChange() { SetName(); }
    void deserialize(const nlohmann::json& fields) override;

    [[nodiscard]] std::int32_t amount() const noexcept { return _amount; }

protected:
    void start() override;
    void onDestroy() override;

private:
    Engine::Handle<Engine::Text> _text;
    std::int32_t _amount = -1;
    bool m_started = false;
    ServicesDetail::LocaleRegistration m_registration;
};
