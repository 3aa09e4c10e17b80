/*
 * Forwards draw() to the mesh, inside the matrix TransformNode sets up.
 */
#include "scene/MeshNode.h"

#include "geometry/Mesh.h"

MeshNode::MeshNode(Transformation* transformation, Mesh* mesh) : TransformNode(transformation), mesh(mesh) {}

void MeshNode::draw() { mesh->draw(); }
