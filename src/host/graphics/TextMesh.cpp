/*
 * Keeps a text component listed with its world's RenderSystem exactly between being enabled and
 * being disabled.
 */
#include "host/graphics/TextMesh.h"

#include "host/core/Registration.h"
#include "host/graphics/RenderSystem.h"

namespace host {

HOST_REGISTER_COMPONENT(TextMesh, "TextMesh", "TextMesh");

void TextMesh::onEnable() { RenderSystem::of(world()).enlist(*this); }
void TextMesh::onDisable() { RenderSystem::of(world()).delist(*this); }

}  // namespace host
