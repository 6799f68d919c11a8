-- The facade of the SDK manager: made with no arguments when the
-- "SDKManager" object starts; stepped every late frame.
local SDKManagerFacade = hotfix.class("HotFix_View.SDKManagerFacade", "Facade")

function SDKManagerFacade:__init()
    self.frames = 0
end

function SDKManagerFacade:OnUpdate()
    self.frames = self.frames + 1
end

return SDKManagerFacade
