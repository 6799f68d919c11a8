/*
 * Pulls the label's text from the owner's function through textNow(), once in start() and again in
 * the registered locale callback.
 */
#include "services/locale/LocaleForText.h"

std::string LocaleForText::textNow() const { return getTextMethodDelegate ? getTextMethodDelegate() : std::string(); }

void LocaleForText::start()
{
    _text = ServicesDetail::plainTextOf(gameObject());
    if (_text) {
        _text->setText(textNow());
    } else {
        // Looked up only when there is no plain label, so at most one of the two handles is set
        // and OnLocaleChange() writes to the same label.
        _tmpText = gameObject().getComponent<Engine::MeshText>();
        if (!_tmpText)
            return;
        _tmpText->setText(textNow());
        _tmpText->setCharacterSpacing(kCharacterSpacing);
    }
    Engine::Handle<LocaleForText> self(this);
    m_registration.add([self] {
        if (self)
            self->OnLocaleChange();
    });
}

void LocaleForText::onDestroy() { m_registration.release(); }

void LocaleForText::OnLocaleChange()
{
    if (_text)
        _text->setText(textNow());
    else if (_tmpText)
        _tmpText->setText(textNow());
}
