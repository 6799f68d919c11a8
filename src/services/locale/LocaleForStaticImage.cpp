/*
 * Reads two template flags, then in awake() captures the image's sprite name and registers for
 * locale changes. UpdateImageName() and the locale callback both go through OnLocaleChange(),
 * which loads by the stored name and applies the sprite in a completion lambda.
 */
#include "services/locale/LocaleForStaticImage.h"

void LocaleForStaticImage::deserialize(const nlohmann::json& fields)
{
    Component::deserialize(fields);
    if (fields.contains("DisableNativeSize"))
        DisableNativeSize = fields["DisableNativeSize"].get<bool>();
    if (fields.contains("ReloadImageOnAwake"))
        ReloadImageOnAwake = fields["ReloadImageOnAwake"].get<bool>();
}

void LocaleForStaticImage::awake()
{
    _image = gameObject().getComponent<Engine::Image>();
    if (_image && _image->sprite()) {
        imageSourceName = ServicesDetail::spriteNameOf(*_image);
        Engine::Handle<LocaleForStaticImage> self(this);
        m_registration.add([self] {
            if (self)
                self->OnLocaleChange();
        });
        if (!DisableNativeSize)
            ServicesDetail::setNativeSize(*_image);
    }
    // An image that had no sprite leaves the name empty, so there is nothing to load here.
    if (ReloadImageOnAwake && !imageSourceName.empty())
        OnLocaleChange();
}

void LocaleForStaticImage::onDestroy() { m_registration.release(); }

void LocaleForStaticImage::UpdateImageName(const std::string& name)
{
    if (!_image || !_image->sprite())
        return;
    // Stored before the load, so later locale changes keep using this name too.
    imageSourceName = name;
    OnLocaleChange();
}

void LocaleForStaticImage::OnLocaleChange()
{
    if (!_image)
        return;
    Engine::Handle<LocaleForStaticImage> self(this);
    m_reload.load(self, imageSourceName, [self](std::shared_ptr<Engine::Sprite> sprite) {
        // The load may complete after the component or its image is gone, so both are tested.
        if (!self || !self->_image)
            return;
        self->_image->setSprite(std::move(sprite));
        if (!self->DisableNativeSize)
            ServicesDetail::setNativeSize(*self->_image);
        if (self->onImageLoadSuccessedDelegate)
            self->onImageLoadSuccessedDelegate();
    });
}
