/*
 * Turns the text of an effect file into a graphics effect description: parameters, and techniques
 * whose passes carry render states and complete GLSL 330 sources. The text is split into tokens on
 * demand, and a recursive-descent parser fills the description while setting program bodies,
 * varyings and common code aside. The programs are put together only after the whole text has been
 * read, because each one declares all the parameters and varyings, wherever in the file they
 * stand. Parsing stops at the first failure: the place that finds it writes a message with file
 * and line, and false travels up through every caller.
 */
#include "Engine/Render/PipelineEffect/EffectFileCompiler.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace Yarv
{

using Platform::GfxParameterDesc;
using Platform::GfxParameterType;
using Platform::GfxStateAssignment;
using Platform::GfxStateField;

namespace
{

// Ties a type word of the effect file to the parameter type stored in the description and to the
// word written into the GLSL declarations.
struct TypeName
{
    const char* name;
    GfxParameterType type;
    const char* glsl;
};

// Searched by its first column in FindType and by its second in GetGlslType, so each word and each
// parameter type may stand here once; with a second row for a type, GetGlslType would still give
// the first row's word. float3x3 is missing on purpose of neither search: a parameter of that type
// is refused as unknown, though PRELUDE lets code use the word.
const TypeName TYPES[] = {
    {"float", GfxParameterType::FLOAT, "float"},
    {"float2", GfxParameterType::VEC2, "vec2"},
    {"float3", GfxParameterType::VEC3, "vec3"},
    {"float4", GfxParameterType::VEC4, "vec4"},
    {"float4x4", GfxParameterType::MAT4, "mat4"},
    {"int", GfxParameterType::INT, "int"},
    {"bool", GfxParameterType::BOOL, "bool"},
    {"texture2D", GfxParameterType::SAMPLER_2D, "sampler2D"},
    {"textureCube", GfxParameterType::SAMPLER_CUBE, "samplerCube"},
    {"texture3D", GfxParameterType::SAMPLER_3D, "sampler3D"},
};

// Matches the whole word, case included. The result points into the static table, so it stays
// valid and is never freed; null means that the word names no type, and the callers report it.
const TypeName* FindType(const std::string& name)
{
    for (const TypeName& type : TYPES)
    {
        if (name == type.name)
        {
            return &type;
        }
    }
    return nullptr;
}

// The way back from a stored parameter type to its GLSL word. Parameters get their type from TYPES
// in ParseParameter, so the search finds a row for them, and the last return only covers a type
// that has no row.
const char* GetGlslType(GfxParameterType type)
{
    for (const TypeName& entry : TYPES)
    {
        if (entry.type == type)
        {
            return entry.glsl;
        }
    }
    return "float";
}

// A row of the value tables below. The enum value is kept as an int so that FindValue can search
// tables of different enums with the same code.
struct NamedValue
{
    const char* name;
    int value;
};

const NamedValue BLENDS[] = {
    {"Zero", static_cast<int>(Platform::GfxBlend::ZERO)},
    {"One", static_cast<int>(Platform::GfxBlend::ONE)},
    {"SrcColor", static_cast<int>(Platform::GfxBlend::SRC_COLOR)},
    {"InvSrcColor", static_cast<int>(Platform::GfxBlend::INV_SRC_COLOR)},
    {"SrcAlpha", static_cast<int>(Platform::GfxBlend::SRC_ALPHA)},
    {"InvSrcAlpha", static_cast<int>(Platform::GfxBlend::INV_SRC_ALPHA)},
    {"DestAlpha", static_cast<int>(Platform::GfxBlend::DEST_ALPHA)},
    {"InvDestAlpha", static_cast<int>(Platform::GfxBlend::INV_DEST_ALPHA)},
    {"DestColor", static_cast<int>(Platform::GfxBlend::DEST_COLOR)},
    {"InvDestColor", static_cast<int>(Platform::GfxBlend::INV_DEST_COLOR)},
};

const NamedValue COMPARES[] = {
    {"Never", static_cast<int>(Platform::GfxCompare::NEVER)},
    {"Less", static_cast<int>(Platform::GfxCompare::LESS)},
    {"Equal", static_cast<int>(Platform::GfxCompare::EQUAL)},
    {"LessEqual", static_cast<int>(Platform::GfxCompare::LESS_EQUAL)},
    {"Greater", static_cast<int>(Platform::GfxCompare::GREATER)},
    {"NotEqual", static_cast<int>(Platform::GfxCompare::NOT_EQUAL)},
    {"GreaterEqual", static_cast<int>(Platform::GfxCompare::GREATER_EQUAL)},
    {"Always", static_cast<int>(Platform::GfxCompare::ALWAYS)},
};

const NamedValue CULLS[] = {
    {"None", static_cast<int>(Platform::GfxCull::NONE)},
    {"CW", static_cast<int>(Platform::GfxCull::CW)},
    {"CCW", static_cast<int>(Platform::GfxCull::CCW)},
};

const NamedValue FILLS[] = {
    {"Solid", static_cast<int>(Platform::GfxFill::SOLID)},
    {"Wireframe", static_cast<int>(Platform::GfxFill::WIREFRAME)},
};

// Both spellings are listed because FindValue compares case. Digits are not, so 'ZEnable = 1' is
// refused while 'ZEnable = true' and 'ZEnable = True' pass.
const NamedValue BOOLS[] = {{"false", 0}, {"true", 1}, {"False", 0}, {"True", 1}};

const NamedValue FILTERS[] = {
    {"None", static_cast<int>(Platform::GfxFilter::NONE)},
    {"Point", static_cast<int>(Platform::GfxFilter::POINT)},
    {"Linear", static_cast<int>(Platform::GfxFilter::LINEAR)},
};

const NamedValue ADDRESSES[] = {
    {"Wrap", static_cast<int>(Platform::GfxAddress::WRAP)},
    {"Clamp", static_cast<int>(Platform::GfxAddress::CLAMP)},
    {"Mirror", static_cast<int>(Platform::GfxAddress::MIRROR)},
};

// Tells ParseState how to read the value after the '=': by a search in one of the tables above, or
// as a number for INT and FLOAT. A new kind needs its own case in that switch, or its values are
// refused as unknown.
enum class ValueKind
{
    BOOL,
    BLEND,
    COMPARE,
    CULL,
    FILL,
    INT,
    FLOAT,
};

struct StateName
{
    const char* name;
    GfxStateField field;
    ValueKind kind;
};

// The render states a pass may set. ColorWriteEnable is a number, not a truth value, because its
// field is a mask; 'ColorWriteEnable = true' is therefore refused.
const StateName STATES[] = {
    {"AlphaBlendEnable", GfxStateField::ALPHA_BLEND_ENABLE, ValueKind::BOOL},
    {"SrcBlend", GfxStateField::SRC_BLEND, ValueKind::BLEND},
    {"DestBlend", GfxStateField::DEST_BLEND, ValueKind::BLEND},
    {"ZEnable", GfxStateField::Z_ENABLE, ValueKind::BOOL},
    {"ZWriteEnable", GfxStateField::Z_WRITE_ENABLE, ValueKind::BOOL},
    {"ZFunc", GfxStateField::Z_FUNC, ValueKind::COMPARE},
    {"CullMode", GfxStateField::CULL_MODE, ValueKind::CULL},
    {"FillMode", GfxStateField::FILL_MODE, ValueKind::FILL},
    {"AlphaTestEnable", GfxStateField::ALPHA_TEST_ENABLE, ValueKind::BOOL},
    {"AlphaFunc", GfxStateField::ALPHA_FUNC, ValueKind::COMPARE},
    {"AlphaRef", GfxStateField::ALPHA_REF, ValueKind::INT},
    {"ColorWriteEnable", GfxStateField::COLOR_WRITE_MASK, ValueKind::INT},
    {"PointSize", GfxStateField::POINT_SIZE, ValueKind::FLOAT},
};

// Words the effect's bodies may use for the HLSL names of GLSL's types and functions.
const char* const PRELUDE =
    "#define float2 vec2\n"
    "#define float3 vec3\n"
    "#define float4 vec4\n"
    "#define float3x3 mat3\n"
    "#define float4x4 mat4\n"
    "#define lerp mix\n"
    "#define frac fract\n"
    "#define saturate(x) clamp((x), 0.0, 1.0)\n"
    "#define tex2D texture\n"
    "#define texCUBE texture\n"
    "#define tex3D texture\n"
    "uniform vec4 yarv_Viewport;\n"
    "// 1 while drawing into a render target, whose rows run top first as a texture's do.\n"
    "uniform float yarv_FlipY;\n"
    "// A pixel position (x, y from the top-left corner of the render target, z, 1 / w) in the clip\n"
    "// space of the viewport; pixel centres lie on whole numbers.\n"
    "vec4 ScreenToClip(vec4 p)\n"
    "{\n"
    "    return vec4((p.x + 0.5 - yarv_Viewport.x) / yarv_Viewport.z * 2.0 - 1.0,\n"
    "                1.0 - (p.y + 0.5 - yarv_Viewport.y) / yarv_Viewport.w * 2.0, p.z, 1.0);\n"
    "}\n";

// The smallest piece the parser looks at. A fresh token is an END with empty text, which is what
// Next returns once the file is used up, so a message about a missing piece at the end reads "but
// found ''".
struct Token
{
    enum Kind
    {
        END,
        WORD,
        NUMBER,
        SYMBOL,
    };
    Kind kind = END;
    std::string text;
    int line = 1;
};

// One compile of one file. The reading position only moves forward and no token can be put back,
// so a method that looks at a token must use it, hand it on or fail. Run is meant to be called
// once per object, since position, varyings, bodies and common code are not reset.
class Compiler
{
public:
    // Keeps references to all four arguments, so they must outlive the object. Compile satisfies
    // this by making the compiler a local variable.
    Compiler(const std::string& fileName, const std::string& text, Platform::GfxEffectDesc& desc, std::string& errors)
        : m_FileName(fileName), m_Text(text), m_Desc(desc), m_Errors(errors)
    {
    }

    // Parses item by item to the end of the text, then builds the sources of every pass. False
    // means that one or more messages were added to the errors; the description may then be partly
    // filled and is of no use to the caller.
    bool Run()
    {
        // Comes before the description is reset, so a file that is too large leaves the caller's
        // description as it was. A file of exactly the maximum size is still read.
        if (m_Text.size() > EffectFileCompiler::MAX_FILE_SIZE)
        {
            Error(1, "the file is larger than an effect file may be");
            return false;
        }
        // Clears whatever the caller's description held, since the parser only appends to its
        // lists and checks new names and limits against them.
        m_Desc = Platform::GfxEffectDesc();
        m_Desc.name = m_FileName;
        for (;;)
        {
            const Token token = Next();
            if (token.kind == Token::END)
            {
                break;
            }
            if (!ParseItem(token))
            {
                return false;
            }
        }
        if (m_Desc.techniques.empty())
        {
            Error(m_Line, "the effect has no technique");
            return false;
        }
        // Waits until the whole text is parsed: a parameter, varying or code block below a
        // technique must still reach that technique's programs. The pointer difference gives the
        // technique's index, which picks its row in m_Bodies.
        for (Platform::GfxTechniqueDesc& technique : m_Desc.techniques)
        {
            for (size_t i = 0; i < technique.passes.size(); ++i)
            {
                BuildPrograms(technique.passes[i], m_Bodies[&technique - m_Desc.techniques.data()][i]);
            }
        }
        return true;
    }

private:
    // The text of a pass's two programs as written in the file, held until BuildPrograms can wrap
    // it. A line of 0 means that the program has not been seen; real lines start at 1, so even an
    // empty body counts as present.
    struct PassBodies
    {
        std::string vertex;
        int vertexLine = 0;
        std::string pixel;
        int pixelLine = 0;
    };

    // A value handed from the vertex to the pixel program. Its type is stored as the GLSL word,
    // ready for Declarations to write.
    struct Varying
    {
        std::string glslType;
        std::string name;
    };

    // Appends one line in the form 'name(12): error: message'. It only records the text; the
    // caller must still return false to stop the parse.
    void Error(int line, const std::string& message)
    {
        m_Errors += m_FileName + "(" + std::to_string(line) + "): error: " + message + "\n";
    }

    // Moves to the next character that is neither white space nor part of a comment, or to the end
    // of the text. Each line break passed must raise m_Line, because messages and the #line
    // directives in the programs are based on it.
    void SkipSpaceAndComments()
    {
        while (m_Position < m_Text.size())
        {
            const char c = m_Text[m_Position];
            if (c == '\n')
            {
                ++m_Line;
                ++m_Position;
            }
            else if (std::isspace(static_cast<unsigned char>(c)) != 0)
            {
                ++m_Position;
            }
            else if (c == '/' && m_Position + 1 < m_Text.size() && m_Text[m_Position + 1] == '/')
            {
                // Stops in front of the line break, not behind it, so that the next turn of the
                // loop counts the line.
                while (m_Position < m_Text.size() && m_Text[m_Position] != '\n')
                {
                    ++m_Position;
                }
            }
            else if (c == '/' && m_Position + 1 < m_Text.size() && m_Text[m_Position + 1] == '*')
            {
                m_Position += 2;
                while (m_Position + 1 < m_Text.size() && !(m_Text[m_Position] == '*' && m_Text[m_Position + 1] == '/'))
                {
                    if (m_Text[m_Position] == '\n')
                    {
                        ++m_Line;
                    }
                    ++m_Position;
                }
                // Steps over the closing pair. In a comment that is never closed the loop above
                // ends near the end of the text, and the limit keeps the position from passing it;
                // the parser then simply meets the end of the file.
                m_Position = m_Position + 2 < m_Text.size() ? m_Position + 2 : m_Text.size();
            }
            else
            {
                break;
            }
        }
    }

    // Cuts the next token from the text and moves past it. The line is taken after the skipping,
    // so it is the line the token itself stands on and not that of the token before.
    Token Next()
    {
        SkipSpaceAndComments();
        Token token;
        token.line = m_Line;
        if (m_Position >= m_Text.size())
        {
            return token;
        }
        const char c = m_Text[m_Position];
        if (std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_')
        {
            token.kind = Token::WORD;
            while (m_Position < m_Text.size() &&
                   (std::isalnum(static_cast<unsigned char>(m_Text[m_Position])) != 0 || m_Text[m_Position] == '_'))
            {
                token.text += m_Text[m_Position++];
            }
            return token;
        }
        // A number takes in letters as well as digits and dots, so '0.5f' stays one token. Whether
        // the characters form a number is left to ParseNumber; a lone '-' gets through here and is
        // refused there.
        if (std::isdigit(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '.')
        {
            token.kind = Token::NUMBER;
            token.text += m_Text[m_Position++];
            while (m_Position < m_Text.size() &&
                   (std::isalnum(static_cast<unsigned char>(m_Text[m_Position])) != 0 || m_Text[m_Position] == '.'))
            {
                token.text += m_Text[m_Position++];
            }
            return token;
        }
        // Anything else becomes a symbol of one character, so '==' would come out as two tokens.
        // The grammar outside code blocks needs no longer symbols.
        token.kind = Token::SYMBOL;
        token.text = std::string(1, c);
        ++m_Position;
        return token;
    }

    // Uses up one token whether it fits or not; on a mismatch it reports the error itself, so
    // callers just return false. The symbol must be a single character, as Next makes no longer
    // ones.
    bool Expect(const char* symbol)
    {
        const Token token = Next();
        if (token.kind != Token::SYMBOL || token.text != symbol)
        {
            Error(token.line, std::string("expected '") + symbol + "' but found '" + token.text + "'");
            return false;
        }
        return true;
    }

    // Like Expect, but for a word of any spelling, which is handed back in the token. The second
    // text goes into the message as it stands and therefore brings its own article, as in 'a
    // type'.
    bool ExpectWord(Token& token, const char* what)
    {
        token = Next();
        if (token.kind != Token::WORD)
        {
            Error(token.line, std::string("expected ") + what + " but found '" + token.text + "'");
            return false;
        }
        return true;
    }

    // The text between a '{' (next) and its matching '}', with the line it starts on.
    bool ReadCodeBlock(std::string& code, int& line)
    {
        if (!Expect("{"))
        {
            return false;
        }
        line = m_Line;
        const size_t start = m_Position;
        int depth = 1;
        while (m_Position < m_Text.size())
        {
            const char c = m_Text[m_Position];
            // Comments are passed over as a whole, so a brace inside one does not change the
            // depth. They still end up in the code, which is copied from the text afterwards. A
            // '/' used for division falls through to the plain step below.
            if (c == '/' && m_Position + 1 < m_Text.size() &&
                (m_Text[m_Position + 1] == '/' || m_Text[m_Position + 1] == '*'))
            {
                SkipSpaceAndComments();
                continue;
            }
            if (c == '\n')
            {
                ++m_Line;
            }
            else if (c == '{')
            {
                // For '{ if (a) { b; } }' the depth goes 1, 2, 1, 0, and only the brace that
                // brings it to 0 ends the block.
                ++depth;
            }
            else if (c == '}' && --depth == 0)
            {
                code = m_Text.substr(start, m_Position - start);
                ++m_Position;
                return true;
            }
            ++m_Position;
        }
        // Reported at the opening line, since by now the position is at the end of the file, which
        // would not help to find the block.
        Error(line, "a code block is not closed");
        return false;
    }

    // Parameters and varyings share one set of names because Declarations writes both at global
    // scope of the same program, where a repeated name would not compile.
    bool IsNameTaken(const std::string& name) const
    {
        for (const GfxParameterDesc& parameter : m_Desc.parameters)
        {
            if (parameter.name == name)
            {
                return true;
            }
        }
        for (const Varying& varying : m_Varyings)
        {
            if (varying.name == name)
            {
                return true;
            }
        }
        return false;
    }

    // Handles one item at the top level, whose first token has already been read. A word that is
    // no keyword is taken for a type and starts a parameter, which is why a misspelt keyword is
    // reported as an unknown type or keyword.
    bool ParseItem(const Token& token)
    {
        if (token.kind != Token::WORD)
        {
            Error(token.line, "unexpected '" + token.text + "'");
            return false;
        }
        if (token.text == "technique")
        {
            return ParseTechnique();
        }
        if (token.text == "code")
        {
            std::string code;
            int line = 0;
            if (!ReadCodeBlock(code, line))
            {
                return false;
            }
            // Blocks are joined in file order and go into the vertex and the pixel program alike,
            // so their code must compile in both. The #line directive makes the GLSL compiler's
            // messages point at the effect file's own lines.
            m_CommonCode += "#line " + std::to_string(line) + "\n" + code + "\n";
            return true;
        }
        if (token.text == "varying")
        {
            Token typeToken;
            Token nameToken;
            if (!ExpectWord(typeToken, "a type") || !ExpectWord(nameToken, "a name"))
            {
                return false;
            }
            const TypeName* pType = FindType(typeToken.text);
            if (pType == nullptr || Platform::IsSamplerType(pType->type) || pType->type == GfxParameterType::MAT4)
            {
                Error(typeToken.line, "a varying is float, float2, float3 or float4, not '" + typeToken.text + "'");
                return false;
            }
            if (IsNameTaken(nameToken.text))
            {
                Error(nameToken.line, "'" + nameToken.text + "' is declared twice");
                return false;
            }
            m_Varyings.push_back({pType->glsl, nameToken.text});
            return Expect(";");
        }
        // 'shared' only sets a flag on the parameter; the type then has to be read as a further
        // token, while without the keyword the token at hand is the type.
        bool isShared = false;
        Token typeToken = token;
        if (token.text == "shared")
        {
            isShared = true;
            if (!ExpectWord(typeToken, "a type"))
            {
                return false;
            }
        }
        return ParseParameter(typeToken, isShared);
    }

    // Reads the rest of a parameter after its type: the name, an optional array size, an optional
    // sampler block or initial value, and the ';'. The parameter joins the description only when
    // all of it was accepted.
    bool ParseParameter(const Token& typeToken, bool isShared)
    {
        const TypeName* pType = FindType(typeToken.text);
        if (pType == nullptr)
        {
            Error(typeToken.line, "unknown type or keyword '" + typeToken.text + "'");
            return false;
        }
        Token nameToken;
        if (!ExpectWord(nameToken, "a parameter name"))
        {
            return false;
        }
        // These prefixes belong to the names that the generated source declares itself, such as
        // yarv_FlipY and in_Position, and to GLSL's built-in gl_ names. A name shorter than the
        // prefix is compared as it is and simply does not match.
        if (nameToken.text.compare(0, 5, "yarv_") == 0 || nameToken.text.compare(0, 3, "in_") == 0 ||
            nameToken.text.compare(0, 3, "gl_") == 0)
        {
            Error(nameToken.line, "the name '" + nameToken.text + "' is reserved");
            return false;
        }
        if (IsNameTaken(nameToken.text))
        {
            Error(nameToken.line, "'" + nameToken.text + "' is declared twice");
            return false;
        }
        if (static_cast<int>(m_Desc.parameters.size()) >= EffectFileCompiler::MAX_PARAMETERS)
        {
            Error(nameToken.line, "too many parameters");
            return false;
        }
        GfxParameterDesc parameter;
        parameter.name = nameToken.text;
        parameter.type = pType->type;
        parameter.isShared = isShared;
        // From here on, token holds the first one not yet used. Each optional part that is present
        // reads one more behind itself, so the check for ';' at the end works for every
        // combination.
        Token token = Next();
        if (token.kind == Token::SYMBOL && token.text == "[")
        {
            const Token countToken = Next();
            // Anything that is not a number counts as 0 and is refused with the sizes out of
            // range: '[8]' gives 8, while '[n]' gives 0 and '[-1]' gives -1.
            const int count = countToken.kind == Token::NUMBER ? std::atoi(countToken.text.c_str()) : 0;
            if (count < 1 || count > EffectFileCompiler::MAX_ARRAY_SIZE || Platform::IsSamplerType(pType->type))
            {
                Error(countToken.line, "an array holds 1 to 256 values of a non-texture type");
                return false;
            }
            parameter.arraySize = count;
            if (!Expect("]"))
            {
                return false;
            }
            token = Next();
        }
        // A block in braces belongs to textures and '=' to the other types. The wrong one of the
        // two matches neither branch and is reported as a missing ';'.
        if (Platform::IsSamplerType(pType->type) && token.kind == Token::SYMBOL && token.text == "{")
        {
            if (!ParseSampler(parameter))
            {
                return false;
            }
            token = Next();
        }
        else if (!Platform::IsSamplerType(pType->type) && token.kind == Token::SYMBOL && token.text == "=")
        {
            if (!ParseInitializer(parameter))
            {
                return false;
            }
            token = Next();
        }
        if (token.kind != Token::SYMBOL || token.text != ";")
        {
            Error(token.line, "expected ';' after the parameter '" + parameter.name + "'");
            return false;
        }
        m_Desc.parameters.push_back(parameter);
        return true;
    }

    // Reads 'State = Value;' entries up to the '}', the '{' being used up already. An empty block
    // is allowed, and states that are not named keep the values the parameter was created with.
    bool ParseSampler(GfxParameterDesc& parameter)
    {
        for (;;)
        {
            const Token token = Next();
            if (token.kind == Token::SYMBOL && token.text == "}")
            {
                return true;
            }
            if (token.kind != Token::WORD)
            {
                Error(token.line, "expected a sampler state but found '" + token.text + "'");
                return false;
            }
            Token valueToken;
            if (!Expect("=") || !ExpectWord(valueToken, "a value"))
            {
                return false;
            }
            const bool isFilter = token.text == "Filter" || token.text == "MinFilter" || token.text == "MagFilter" ||
                                  token.text == "MipFilter";
            const bool isAddress = token.text == "Address" || token.text == "AddressU" || token.text == "AddressV" ||
                                   token.text == "AddressW";
            int value = 0;
            // The kind of state picks the table, so a filter state cannot take an address value:
            // 'MinFilter = Wrap' is refused just as an unknown state name is.
            if ((!isFilter && !isAddress) ||
                !(isFilter ? FindValue(FILTERS, valueToken.text, value) : FindValue(ADDRESSES, valueToken.text, value)))
            {
                Error(token.line, "unknown sampler state '" + token.text + " = " + valueToken.text + "'");
                return false;
            }
            Platform::GfxSamplerState& sampler = parameter.sampler;
            // 'Filter' sets all three filters and 'Address' all three directions, and a later
            // entry overrides an earlier one. 'Filter = Linear; MipFilter = None;' ends with no
            // mip filter, while the reverse order leaves all three linear.
            if (token.text == "Filter" || token.text == "MinFilter")
            {
                sampler.minFilter = static_cast<Platform::GfxFilter>(value);
            }
            if (token.text == "Filter" || token.text == "MagFilter")
            {
                sampler.magFilter = static_cast<Platform::GfxFilter>(value);
            }
            if (token.text == "Filter" || token.text == "MipFilter")
            {
                sampler.mipFilter = static_cast<Platform::GfxFilter>(value);
            }
            if (token.text == "Address" || token.text == "AddressU")
            {
                sampler.addressU = static_cast<Platform::GfxAddress>(value);
            }
            if (token.text == "Address" || token.text == "AddressV")
            {
                sampler.addressV = static_cast<Platform::GfxAddress>(value);
            }
            if (token.text == "Address" || token.text == "AddressW")
            {
                sampler.addressW = static_cast<Platform::GfxAddress>(value);
            }
            if (!Expect(";"))
            {
                return false;
            }
        }
    }

    // Reads a token as a float, with true and false as 1 and 0 for the sake of bool parameters.
    // Integers pass through a float too, so they are exact only up to 16777216. On failure the
    // error is already reported.
    bool ParseNumber(const Token& token, float& value)
    {
        if (token.kind == Token::WORD && (token.text == "true" || token.text == "false"))
        {
            value = token.text == "true" ? 1.0f : 0.0f;
            return true;
        }
        // strtof stops at the first character it cannot use, and what is left decides: '0.5f'
        // leaves 'f' and passes, '1.2.3' leaves '.3' and fails.
        char* pEnd = nullptr;
        value = std::strtof(token.text.c_str(), &pEnd);
        std::string rest = pEnd != nullptr ? pEnd : "";
        if (token.kind != Token::NUMBER || !(rest.empty() || rest == "f"))
        {
            Error(token.line, "expected a number but found '" + token.text + "'");
            return false;
        }
        return true;
    }

    // Reads the value after '=', either a list in braces or one bare number, and appends to the
    // parameter's initial values. The array size must be set beforehand, because the limit for the
    // list comes from GetFloatCount.
    bool ParseInitializer(GfxParameterDesc& parameter)
    {
        const int floatCount = parameter.GetFloatCount();
        Token token = Next();
        if (token.kind == Token::SYMBOL && token.text == "{")
        {
            // Looking for '}' before a value as well as after one admits an empty list and a comma
            // behind the last value. A list shorter than the parameter is accepted and not filled
            // up here.
            for (;;)
            {
                token = Next();
                if (token.kind == Token::SYMBOL && token.text == "}")
                {
                    return true;
                }
                float value = 0.0f;
                if (!ParseNumber(token, value))
                {
                    return false;
                }
                if (static_cast<int>(parameter.initialValue.size()) >= floatCount)
                {
                    Error(token.line, "more values than '" + parameter.name + "' holds");
                    return false;
                }
                parameter.initialValue.push_back(value);
                token = Next();
                if (token.kind == Token::SYMBOL && token.text == "}")
                {
                    return true;
                }
                if (token.kind != Token::SYMBOL || token.text != ",")
                {
                    Error(token.line, "expected ',' or '}' in the values of '" + parameter.name + "'");
                    return false;
                }
            }
        }
        // Without braces one number is stored, whatever the size of the type; nothing here spreads
        // it over the other components.
        float value = 0.0f;
        if (!ParseNumber(token, value))
        {
            return false;
        }
        parameter.initialValue.push_back(value);
        return true;
    }

    // Takes the table by reference to an array, so its length comes from the type and need not be
    // passed. When the name is not found, the value is left untouched.
    template <size_t N>
    static bool FindValue(const NamedValue (&values)[N], const std::string& name, int& value)
    {
        for (const NamedValue& entry : values)
        {
            if (name == entry.name)
            {
                value = entry.value;
                return true;
            }
        }
        return false;
    }

    // Reads a technique's name and its passes. Bodies are gathered in step with the passes, so
    // that the same index finds both.
    bool ParseTechnique()
    {
        Token nameToken;
        if (!ExpectWord(nameToken, "a technique name"))
        {
            return false;
        }
        if (static_cast<int>(m_Desc.techniques.size()) >= EffectFileCompiler::MAX_TECHNIQUES)
        {
            Error(nameToken.line, "too many techniques");
            return false;
        }
        if (!Expect("{"))
        {
            return false;
        }
        Platform::GfxTechniqueDesc technique;
        technique.name = nameToken.text;
        std::vector<PassBodies> bodies;
        for (;;)
        {
            const Token token = Next();
            if (token.kind == Token::SYMBOL && token.text == "}")
            {
                break;
            }
            if (token.kind != Token::WORD || token.text != "pass")
            {
                Error(token.line, "expected 'pass' or '}' in technique '" + technique.name + "'");
                return false;
            }
            if (static_cast<int>(technique.passes.size()) >= EffectFileCompiler::MAX_PASSES)
            {
                Error(token.line, "too many passes");
                return false;
            }
            Platform::GfxPassDesc pass;
            PassBodies passBodies;
            if (!ParsePass(pass, passBodies))
            {
                return false;
            }
            technique.passes.push_back(pass);
            bodies.push_back(passBodies);
        }
        if (technique.passes.empty())
        {
            Error(nameToken.line, "technique '" + technique.name + "' has no pass");
            return false;
        }
        // Both lists grow together and only for a complete technique; Run relies on technique n of
        // the description having its bodies in row n.
        m_Desc.techniques.push_back(technique);
        m_Bodies.push_back(bodies);
        return true;
    }

    // Reads one pass, in which render states and the two programs may come in any order. States
    // are kept in file order, and a repeated one is simply added again.
    bool ParsePass(Platform::GfxPassDesc& pass, PassBodies& bodies)
    {
        Token token = Next();
        if (token.kind == Token::WORD)
        {
            token = Next(); // the pass's name, for readers only
        }
        if (token.kind != Token::SYMBOL || token.text != "{")
        {
            Error(token.line, "expected '{' to open a pass");
            return false;
        }
        for (;;)
        {
            token = Next();
            if (token.kind == Token::SYMBOL && token.text == "}")
            {
                break;
            }
            if (token.kind != Token::WORD)
            {
                Error(token.line, "unexpected '" + token.text + "' in a pass");
                return false;
            }
            if (token.text == "vertex" || token.text == "pixel")
            {
                std::string& body = token.text == "vertex" ? bodies.vertex : bodies.pixel;
                int& line = token.text == "vertex" ? bodies.vertexLine : bodies.pixelLine;
                // ReadCodeBlock sets the line, so a value other than 0 shows that this pass
                // already had a program of the same kind.
                if (line != 0)
                {
                    Error(token.line, "a pass has one " + token.text + " program");
                    return false;
                }
                if (!ReadCodeBlock(body, line))
                {
                    return false;
                }
                continue;
            }
            if (!ParseState(token, pass))
            {
                return false;
            }
        }
        if (bodies.vertexLine == 0 || bodies.pixelLine == 0)
        {
            Error(token.line, "a pass needs a vertex and a pixel program");
            return false;
        }
        return true;
    }

    // Reads '= value;' for a state whose name has been read, and appends the assignment to the
    // pass. The state's kind decides which words or numbers are accepted.
    bool ParseState(const Token& nameToken, Platform::GfxPassDesc& pass)
    {
        const StateName* pState = nullptr;
        for (const StateName& state : STATES)
        {
            if (nameToken.text == state.name)
            {
                pState = &state;
            }
        }
        if (pState == nullptr)
        {
            Error(nameToken.line, "unknown render state '" + nameToken.text + "'");
            return false;
        }
        if (!Expect("="))
        {
            return false;
        }
        const Token valueToken = Next();
        GfxStateAssignment assignment;
        assignment.field = pState->field;
        bool isKnown = false;
        switch (pState->kind)
        {
            case ValueKind::BOOL:
                isKnown = FindValue(BOOLS, valueToken.text, assignment.intValue);
                break;
            case ValueKind::BLEND:
                isKnown = FindValue(BLENDS, valueToken.text, assignment.intValue);
                break;
            case ValueKind::COMPARE:
                isKnown = FindValue(COMPARES, valueToken.text, assignment.intValue);
                break;
            case ValueKind::CULL:
                isKnown = FindValue(CULLS, valueToken.text, assignment.intValue);
                break;
            case ValueKind::FILL:
                isKnown = FindValue(FILLS, valueToken.text, assignment.intValue);
                break;
            case ValueKind::INT:
            case ValueKind::FLOAT:
            {
                // The kind is checked before ParseNumber is called, as that would also take the
                // words true and false. A literal too large for a float, such as 1e99, is read as
                // infinity and is refused by isfinite.
                float value = 0.0f;
                isKnown = valueToken.kind == Token::NUMBER && ParseNumber(valueToken, value) && std::isfinite(value);
                // Only a value within an int's range converts to one; an integer state takes nothing else.
                const bool isIntRange = isKnown && value >= -2147483648.0f && value < 2147483648.0f;
                isKnown = isKnown && (isIntRange || pState->kind == ValueKind::FLOAT);
                // The fraction is cut off, so 'AlphaRef = 127.9' stores 127. A float state may lie
                // outside the int range: 'PointSize = 3000000000' keeps its float value and gets 0
                // as its int.
                assignment.intValue = isIntRange ? static_cast<int>(value) : 0;
                assignment.floatValue = value;
                break;
            }
        }
        if (!isKnown)
        {
            Error(valueToken.line, "'" + valueToken.text + "' is no value of " + nameToken.text);
            return false;
        }
        pass.states.push_back(assignment);
        return Expect(";");
    }

    // Builds everything that stands before main in a program of either stage. It reads the
    // complete lists of parameters and varyings, so it must not run before the parse has ended.
    std::string Declarations(bool isVertex) const
    {
        // GLSL allows nothing but white space and comments before the #version line, so it has to
        // come first, ahead of PRELUDE.
        std::string text = "#version 330 core\n";
        text += PRELUDE;
        if (isVertex)
        {
            // The locations are fixed here, so the code that feeds vertices must use the same
            // numbers. All inputs are vec4; where a stream supplies fewer components, OpenGL fills
            // in 0 for y and z and 1 for w.
            text += "layout(location = 0) in vec4 in_Position;\n"
                    "layout(location = 1) in vec4 in_Normal;\n"
                    "layout(location = 2) in vec4 in_Diffuse;\n"
                    "layout(location = 3) in vec4 in_Specular;\n"
                    "layout(location = 4) in vec4 in_TexCoord0;\n"
                    "layout(location = 5) in vec4 in_TexCoord1;\n"
                    "layout(location = 6) in vec4 in_Tangent;\n";
        }
        else
        {
            // The core profile of OpenGL has no fixed alpha test, so the pixel program does it
            // itself. The cases follow the order of COMPARES from Never to GreaterEqual; any other
            // number lets every pixel pass.
            text += "uniform int yarv_AlphaFunc;\n"
                    "uniform float yarv_AlphaRef;\n"
                    "out vec4 yarv_FragColor;\n"
                    "bool yarv_PassesAlphaTest(float a)\n"
                    "{\n"
                    "    switch (yarv_AlphaFunc)\n"
                    "    {\n"
                    "        case 0: return false;\n"
                    "        case 1: return a < yarv_AlphaRef;\n"
                    "        case 2: return a == yarv_AlphaRef;\n"
                    "        case 3: return a <= yarv_AlphaRef;\n"
                    "        case 4: return a > yarv_AlphaRef;\n"
                    "        case 5: return a != yarv_AlphaRef;\n"
                    "        case 6: return a >= yarv_AlphaRef;\n"
                    "        default: return true;\n"
                    "    }\n"
                    "}\n";
        }
        // Both stages declare every parameter with the same type and name, which OpenGL links into
        // one uniform per program. An array size of 0 stands for a plain value, while a declared
        // size of 1 is still written as '[1]'.
        for (const GfxParameterDesc& parameter : m_Desc.parameters)
        {
            text += std::string("uniform ") + GetGlslType(parameter.type) + " " + parameter.name;
            if (parameter.arraySize > 0)
            {
                text += "[" + std::to_string(parameter.arraySize) + "]";
            }
            text += ";\n";
        }
        // Writing both sides from the same list keeps each 'out' of the vertex program matched by
        // an 'in' of the pixel program.
        for (const Varying& varying : m_Varyings)
        {
            text += std::string(isVertex ? "out " : "in ") + varying.glslType + " " + varying.name + ";\n";
        }
        // Comes last, so that functions in common code can use every parameter and varying, even
        // one declared further down in the effect file.
        text += m_CommonCode;
        return text;
    }

    // Wraps the two bodies of a pass into complete programs. Each body becomes part of main, and
    // the lines after it do the final work, so a 'return' inside a body would skip them.
    void BuildPrograms(Platform::GfxPassDesc& pass, const PassBodies& bodies) const
    {
        pass.vertexSource = Declarations(true);
        // The body sets this local variable instead of gl_Position, which leaves room for the
        // conversion behind it. It is declared ahead of the #line directive, so it does not shift
        // the body's line numbers.
        pass.vertexSource += "void main()\n{\n    vec4 Position = vec4(0.0, 0.0, 0.0, 1.0);\n";
        pass.vertexSource += "#line " + std::to_string(bodies.vertexLine) + "\n" + bodies.vertex + "\n";
        // Converts Direct3D clip space to OpenGL's. Depth from 0 to w becomes -w to w: with w = 1,
        // z = 0 gives -1, 0.5 gives 0 and 1 gives 1. A yarv_FlipY of 0 keeps y, and 1 negates it.
        pass.vertexSource += "    gl_Position = vec4(Position.x, Position.y * (1.0 - 2.0 * yarv_FlipY), "
                             "2.0 * Position.z - Position.w, Position.w);\n}\n";
        pass.fragmentSource = Declarations(false);
        // The pixel body writes to Color, which starts as opaque white, so a body that never sets
        // it still has a defined result.
        pass.fragmentSource += "void main()\n{\n    vec4 Color = vec4(1.0);\n";
        pass.fragmentSource += "#line " + std::to_string(bodies.pixelLine) + "\n" + bodies.pixel + "\n";
        // The test uses the alpha the body has finally produced. A discarded pixel writes neither
        // colour nor depth.
        pass.fragmentSource += "    if (!yarv_PassesAlphaTest(Color.a))\n    {\n        discard;\n    }\n"
                               "    yarv_FragColor = Color;\n}\n";
    }

    const std::string& m_FileName;
    const std::string& m_Text;
    Platform::GfxEffectDesc& m_Desc;
    std::string& m_Errors;
    // The position and m_Line must move together: whatever steps over a line break in the text has
    // to count it, or all later messages and #line directives are off.
    size_t m_Position = 0;
    int m_Line = 1;
    std::vector<Varying> m_Varyings;
    std::string m_CommonCode;
    // Indexed by technique, then by pass, in the same order as the description's techniques. It
    // stays apart from the description because the bodies are only raw material for the finished
    // sources.
    std::vector<std::vector<PassBodies>> m_Bodies;
};

} // namespace

namespace EffectFileCompiler
{

// Errors from an earlier call are dropped first, so after a failure the text concerns this file
// alone. Use the description only when true is returned. The GLSL inside the bodies is not checked
// here; its mistakes show up when the finished sources are compiled.
bool Compile(const std::string& fileName, const std::string& text, Platform::GfxEffectDesc& desc, std::string& errors)
{
    errors.clear();
    Compiler compiler(fileName, text, desc, errors);
    return compiler.Run();
}

} // namespace EffectFileCompiler

} // namespace Yarv
