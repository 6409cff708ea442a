#pragma once

namespace engine {
class ShaderProgram;
}

namespace elf {

// The program a node's setShaderVertFrag(vertexFile, fragmentFile) stands for.
// Without a fragment file: the engine's position-texture-colour program. With
// only a fragment file: the program cached under that file's name, built with
// the standard vertex shader and cached on first use. With both: a program of
// the node's own, built from the two files.
struct ShaderFileProgram {
    engine::ShaderProgram* program = nullptr; // null: a file or the build failed, keep what is set
    bool custom = false;                      // false for the standard program
    bool built = false;                       // linked and its uniforms updated just now
};

// `owner` starts the log lines ("SimpleAnimateNode: shader file ... cannot be read").
ShaderFileProgram programForShaderFiles(const char* owner, const char* vertexFile, const char* fragmentFile);

} // namespace elf
