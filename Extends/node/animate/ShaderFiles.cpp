/*
 * Picks or builds a shader program from file names: without a fragment file the stock one, with
 * only a fragment file one cached under that name, and with both a new one on each call.
 * readSource and buildProgram log their own failures, and programForShaderFiles then returns
 * early, before the custom flag is set. The built flag is set only for a program made in the same
 * call, not for one found in the cache.
 */
#include "Extends/node/animate/ShaderFiles.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/GL.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/ShaderCache.h"
#include "engine/renderer/ShaderProgram.h"
#include "engine/renderer/Shaders.h"

#include <string>

using namespace engine;

namespace elf {

namespace {

void checkGL(const char* function, int line) {
    // glGetError returns and clears a recorded flag, so an error logged here may stem from an
    // earlier GL call elsewhere.
    GLenum error = glGetError();
    if (error != GL_NO_ERROR) log("OpenGL error 0x%04X in %s %s %d\n", unsigned(error), __FILE__, function, line);
}

bool readSource(const char* owner, const char* file, std::string& out) {
    FileUtils* files = FileUtils::getInstance();
    std::string full = files->fullPathForFilename(file);
    if (!files->isFileExist(full)) {
        log("%s: shader file %s cannot be read, the program is left as it is", owner, file);
        return false;
    }
    out = files->getStringFromFile(full);
    if (out.empty()) {
        log("%s: shader file %s is empty, the program is left as it is", owner, file);
        return false;
    }
    return true;
}

ShaderProgram* buildProgram(const char* owner, const char* vert, const char* frag) {
    auto* p = new ShaderProgram();
    if (p->initWithVertexShaderByteArray(vert, frag)) {
        checkGL(__FUNCTION__, __LINE__);
        // In GL, attribute locations take effect only at link time, so they are set before link;
        // uniforms can be looked up only after it.
        p->addAttribute(kAttributeNamePosition, gl::kVertexAttrib_Position);
        p->addAttribute(kAttributeNameColor, gl::kVertexAttrib_Color);
        p->addAttribute(kAttributeNameTexCoord, gl::kVertexAttrib_TexCoords);
        checkGL(__FUNCTION__, __LINE__);
        if (p->link()) {
            checkGL(__FUNCTION__, __LINE__);
            p->updateUniforms();
            checkGL(__FUNCTION__, __LINE__);
            // Whoever keeps the program past the autorelease pool has to retain it.
            return autoreleased(p);
        }
    }
    checkGL(__FUNCTION__, __LINE__);
    log("%s: the shader program did not build, the program is left as it is", owner);
    delete p;
    return nullptr;
}

} // namespace

ShaderFileProgram programForShaderFiles(const char* owner, const char* vertexFile, const char* fragmentFile) {
    ShaderFileProgram out;
    const bool hasVert = vertexFile && *vertexFile, hasFrag = fragmentFile && *fragmentFile;
    ShaderCache* cache = ShaderCache::getInstance();
    if (!hasFrag) {
        out.program = cache->programForKey(kShader_PositionTextureColor);
        return out;
    }
    if (!hasVert) {
        out.program = cache->programForKey(fragmentFile);
        if (!out.program) {
            std::string frag;
            if (!readSource(owner, fragmentFile, frag)) return out;
            out.program = buildProgram(owner, shaders::PositionTextureColor_vert, frag.c_str());
            if (!out.program) return out;
            // The next request with this fragment file and no vertex file finds the program here
            // and reads nothing.
            cache->addProgram(out.program, fragmentFile);
            out.built = true;
        }
    } else {
        std::string vert, frag;
        if (!readSource(owner, vertexFile, vert) || !readSource(owner, fragmentFile, frag)) return out;
        // Not put in the cache: a key of the fragment name alone could not tell this pair from the
        // program built with the stock vertex shader.
        out.program = buildProgram(owner, vert.c_str(), frag.c_str());
        if (!out.program) return out;
        out.built = true;
    }
    out.custom = true;
    return out;
}

} // namespace elf
