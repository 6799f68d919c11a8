/*
 * Asks for the remembered sprite name again at each locale callback; the sprite reaches the image
 * through a completion lambda, which then resizes the image and tells the owner.
 */
#include "services/locale/LocaleForImageButton.h"

void LocaleForImageButton::start()
{
    _imageSource = gameObject().getComponent<Engine::Image>();
    if (!_imageSource || !_imageSource->sprite())
        return;
    imageSourceName = ServicesDetail::spriteNameOf(*_imageSource);
    // The lambdas here and in OnLocaleChange() hold a handle and test it, so a callback arriving
    // after the component is gone does nothing.
    Engine::Handle<LocaleForImageButton> self(this);
    m_registration.add([self] {
        if (self)
            self->OnLocaleChange();
    });
    ServicesDetail::setNativeSize(*_imageSource);
}

void LocaleForImageButton::onDestroy() { m_registration.release(); }

void LocaleForImageButton::OnLocaleChange()
{
    Engine::Handle<LocaleForImageButton> self(this);
    m_reload.load(self, imageSourceName, [self](std::shared_ptr<Engine::Sprite> sprite) {
        if (!self || !self->_imageSource)
            return;
        self->_imageSource->setSprite(std::move(sprite));
        ServicesDetail::setNativeSize(*self->_imageSource);
        if (self->onImageLoadSuccessedDelegate)
            self->onImageLoadSuccessedDelegate();
    });
}
