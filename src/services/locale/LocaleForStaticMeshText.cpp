/*
 * Looks up one text by `Canvas` and `ID` and writes it to the mesh label; start() and the locale
 * callback share OnLocaleChange() for this.
 */
#include "services/locale/LocaleForStaticMeshText.h"

#include "services/locale/LocaleManager.h"

void LocaleForStaticMeshText::deserialize(const nlohmann::json& fields)
{
    Component::deserialize(fields);
    if (fields.contains("Canvas"))
        Canvas = fields["Canvas"].get<std::string>();
    if (fields.contains("ID"))
        ID = fields["ID"].get<std::string>();
}

void LocaleForStaticMeshText::start()
{
    _text = gameObject().getComponent<Engine::MeshText>();
    if (!_text)
        return;
    // The first fill is made here; the registration below serves later locale changes.
    OnLocaleChange();
    Engine::Handle<LocaleForStaticMeshText> self(this);
    m_registration.add([self] {
        if (self)
            self->OnLocaleChange();
    });
}

void LocaleForStaticMeshText::onDestroy() { m_registration.release(); }

void LocaleForStaticMeshText::OnLocaleChange()
{
    if (!_text)
        return;
    // A missing id yields no value and clears the label, so no text of the previous locale stays
    // on it.
    _text->setText(LocaleManager::GetStringById("system", Canvas, ID).value_or(std::string()));
    ChangeCharacterSpace();
}

void LocaleForStaticMeshText::ChangeCharacterSpace()
{
    if (_text)
        _text->setCharacterSpacing(kCharacterSpacing);
}
