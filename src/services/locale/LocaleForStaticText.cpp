/*
 * Writes one looked-up text to a plain label, from start() directly and later through the
 * registered locale callback, both by way of OnLocaleChange().
 */
#include "services/locale/LocaleForStaticText.h"

#include "services/locale/LocaleManager.h"

void LocaleForStaticText::deserialize(const nlohmann::json& fields)
{
    Component::deserialize(fields);
    if (fields.contains("Canvas"))
        Canvas = fields["Canvas"].get<std::string>();
    if (fields.contains("ID"))
        ID = fields["ID"].get<std::string>();
}

void LocaleForStaticText::start()
{
    _text = ServicesDetail::plainTextOf(gameObject());
    // Without a label nothing is registered, so a locale switch does not call this component.
    if (!_text)
        return;
    OnLocaleChange();
    Engine::Handle<LocaleForStaticText> self(this);
    m_registration.add([self] {
        if (self)
            self->OnLocaleChange();
    });
}

void LocaleForStaticText::onDestroy() { m_registration.release(); }

void LocaleForStaticText::OnLocaleChange()
{
    if (_text)
        _text->setText(LocaleManager::GetStringById("system", Canvas, ID).value_or(std::string()));
}
