#pragma once
// Makes the run's RenderScene (what there is to draw), in headless runs too, so that
// templates with drawing components load and the main camera's projections work without
// GL: bound in the application scope and as the world's RenderScene, with the drawing
// components registered by name. A window that draws it is Graphics::Create's.

namespace Engine {

class ModuleHost;
class RenderScene;

RenderScene& InstallRendering(ModuleHost& host);

}  // namespace Engine
