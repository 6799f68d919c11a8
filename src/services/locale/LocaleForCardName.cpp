/*
 * Writes a card's name, amount and font size to the label of its object. start finds the label and
 * registers for locale changes, SetCard stores new values, and both lead to SetName, which asks
 * the shared name source again each time.
 */
#include "services/locale/LocaleForCardName.h"

#include "services/locale/LocaleManager.h"

#include <utility>

namespace {

LocaleForCardName::CardNameSource& cardNames()
{
    static LocaleForCardName::CardNameSource source;
    return source;
}

} // namespace

void LocaleForCardName::SetCardNameSource(CardNameSource source) { cardNames() = std::move(source); }

void LocaleForCardName::deserialize(const nlohmann::json& fields)
{
    // Fields absent from the template keep their current values.
    Component::deserialize(fields);
    if (fields.contains("CardId"))
        CardId = fields["CardId"].get<std::int32_t>();
    if (fields.contains("isBattle"))
        isBattle = fields["isBattle"].get<bool>();
}

void LocaleForCardName::start()
{
    m_started = true;
    _text = ServicesDetail::plainTextOf(gameObject());
    if (!_text)
        return;
    // The callback holds a handle rather than a bare pointer, so it does nothing once the
    // component is gone.
    Engine::Handle<LocaleForCardName> self(this);
    m_registration.add([self] {
        if (self)
            self->OnLocaleChange();
    });
    // Without a positive id the label keeps its text until SetCard or a locale change.
    if (CardId > 0)
        SetName();
}

void LocaleForCardName::onDestroy() { m_registration.release(); }

void LocaleForCardName::SetCard(std::int32_t id, std::int32_t amount, bool battle)
{
    CardId = id;
    _amount = amount;
    isBattle = battle;
    // Before the component starts the label is not known yet; start shows the name.
    if (!m_started)
        _text = ServicesDetail::plainTextOf(gameObject());
    if (_text)
        SetName();
}

void LocaleForCardName::SetName()
{
    if (!_text)
        return;
    std::optional<std::string> name = cardNames() ? cardNames()(CardId) : std::nullopt;
    if (name) {
        // The default of -1 adds nothing, while 0 still shows " x0".
        if (_amount >= 0)
            *name += " x" + std::to_string(_amount);
        _text->setText(std::move(*name));
    }
    // Runs for an unknown card too: its text stays, but the size follows the locale.
    if (!isBattle)
        _text->setFontSize(LocaleManager::CurrentLocaleIndex == 0 ? kFontSizeFirstLocale : kFontSizeOtherLocales);
}
